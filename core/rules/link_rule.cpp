/*
 * Applies the inversions first, then combines only the states the options link.
 */
#include "core/rules/link_rule.h"

namespace ff::rules {

bool CheckLinkControlEnabled(bool enabled, bool checked, LinkOptions options) {
    bool c = (options & loInvertChecked) ? !checked : checked;
    bool e = (options & loInvertEnabled) ? !enabled : enabled;
    bool linkChecked = (options & loLinkChecked) != 0;
    bool linkEnabled = (options & loLinkEnabled) != 0;
    if (linkChecked && linkEnabled) return c && e;
    if (linkChecked) return c;
    if (linkEnabled) return e;
    // With neither state linked the answer is false, whatever the inversion bits say.
    return false;
}

}  // namespace ff::rules
