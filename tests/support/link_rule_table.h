// The link rule as a truth table: whether a linked control is enabled, for each set of the
// four options that decide it and each pair of the check box's checked and enabled states.
// One table, played against the rule itself (the native core tests) and against the real
// check box on the window (the window tests). loForceFocus is about the focus and plays no
// part here: both play each row with it added too. Platform-free.
#pragma once

#include <string>

#include "core/rules/link_rule.h"

namespace tests {

struct LinkRuleRow {
    ff::rules::LinkOptions options;
    // '1' where the linked control is enabled, for (checked, enabled) =
    // (yes, yes), (yes, no), (no, yes), (no, no).
    const char* enabled;
};

inline constexpr ff::rules::LinkOptions kLC = ff::rules::loLinkChecked, kLE = ff::rules::loLinkEnabled,
                                        kIC = ff::rules::loInvertChecked, kIE = ff::rules::loInvertEnabled;

inline constexpr LinkRuleRow kLinkRuleRows[] = {
    // Linked to neither state: the control is disabled whatever the inversions.
    {0, "0000"},
    {kIE, "0000"},
    {kIC, "0000"},
    {kIC | kIE, "0000"},
    // Linked to one state, maybe inverted; the inversion of the other one does not count.
    {kLC, "1100"},
    {kLC | kIE, "1100"},
    {kLC | kIC, "0011"},
    {kLC | kIC | kIE, "0011"},
    {kLE, "1010"},
    {kLE | kIC, "1010"},
    {kLE | kIE, "0101"},
    {kLE | kIC | kIE, "0101"},
    // Linked to both: both (each maybe inverted) must hold.
    {kLC | kLE, "1000"},
    {kLC | kLE | kIC, "0010"},
    {kLC | kLE | kIE, "0100"},
    {kLC | kLE | kIC | kIE, "0001"},
};

inline bool LinkRuleExpects(const LinkRuleRow& row, bool checked, bool enabled) {
    return row.enabled[(checked ? 0 : 2) + (enabled ? 0 : 1)] == '1';
}

// "loLinkChecked loInvertEnabled", "none": the options by their stored names, for traces.
inline std::wstring LinkOptionsText(ff::rules::LinkOptions options) {
    std::wstring text;
    for (unsigned bit = 0; bit < std::size(ff::rules::kLinkOptionNames); ++bit)
        if (options & (1u << bit)) text += (text.empty() ? L"" : L" ") + std::wstring(ff::rules::kLinkOptionNames[bit]);
    return text.empty() ? L"none" : text;
}

}  // namespace tests
