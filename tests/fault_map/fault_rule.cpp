/*
 * Works out from a configuration alone where one input leaves the focus and whether the error box
 * appears. Predicted combines the rest: it rejects impossible starts, asks NavigationTarget which
 * control comes next, then applies the forced move from ck1 to edt2. TargetCanTakeFocus feeds
 * starts, navigation and the box alike, so a change there shifts all three. No state is kept
 * between calls.
 */
#include "tests/fault_map/fault_rule.h"

namespace tests::fault_map {

bool TargetCanTakeFocus(const Configuration& c) {
    if (!c.targetVisible) return false;
    const bool boxEnabled = true;
    const bool checked = c.state == CheckState::Checked;
    const bool byCheck = (c.options & kInvertChecked) ? !checked : checked;
    const bool byEnabled = (c.options & kInvertEnabled) ? !boxEnabled : boxEnabled;
    // With only kLinkChecked and kInvertChecked set, cbGrayed counts as not checked, so byCheck is
    // true and a visible target can take the focus.
    const bool linkChecked = c.options & kLinkChecked, linkEnabled = c.options & kLinkEnabled;
    if (!linkChecked && !linkEnabled) return false;  // an item that links nothing disables its control
    return (!linkChecked || byCheck) && (!linkEnabled || byEnabled);
}

bool CanStart(const Configuration& c, Place start) { return start != Place::edt2 || TargetCanTakeFocus(c); }

std::optional<Place> NavigationTarget(const Configuration& c, Place start, Input input) {
    if (input == Input::ClickCheckBox) return std::nullopt;
    const bool tab = input == Input::Tab || input == Input::ShiftTab;
    if (!tab && (start == Place::edt1 || start == Place::edt2)) return std::nullopt;
    const bool forward = input == Input::Tab || input == Input::Right || input == Input::Down;
    const int count = static_cast<int>(kPlaces.size());
    int at = static_cast<int>(start);
    // Stops one short of a full round, so the starting control itself is never returned.
    for (int step = 1; step < count; ++step) {
        // Adding count - 1 steps back without a negative index: from 0 of five, (0 + 4) % 5 gives
        // 4.
        at = (at + (forward ? 1 : count - 1)) % count;
        const Place p = kPlaces[static_cast<std::size_t>(at)];
        const bool tabStop = p == Place::edt1 || p == Place::ck1 || p == Place::edt2;
        if ((!tab || tabStop) && CanStart(c, p)) return p;
    }
    return std::nullopt;
}

bool RuleShowsBox(const Configuration& c, Place start, Input input) {
    // An empty target, as for a click, compares unequal to ck1.
    return c.boxClass == BoxClass::Library && (c.options & kForceFocus) &&
           NavigationTarget(c, start, input) == Place::ck1 && !TargetCanTakeFocus(c);
}

Outcome Predicted(const Configuration& c, Place start, Input input) {
    if (!CanStart(c, start)) return kNotAStart;
    if (input == Input::ClickCheckBox) return {PlaceLetter(Place::ck1), '.'};  // a click passes nothing on
    const std::optional<Place> next = NavigationTarget(c, start, input);
    if (!next) return {PlaceLetter(start), '.'};
    if (*next != Place::ck1 || !(c.options & kForceFocus)) return {PlaceLetter(*next), '.'};
    if (TargetCanTakeFocus(c)) return {PlaceLetter(Place::edt2), '.'};
    // Refused: the library's box reports it with the focus already on the check box; the
    // mended one keeps the focus there without asking.
    return {PlaceLetter(Place::ck1), RuleShowsBox(c, start, input) ? '!' : '.'};
}

}  // namespace tests::fault_map
