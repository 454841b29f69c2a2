// What the map must show, written down from the rules of the window rather than taken
// from the framework: the link rule that enables the target, keyboard navigation over the
// five controls, and the rule of the box stated as one predicate.
#pragma once

#include <optional>

#include "tests/fault_map/fault_domain.h"

namespace tests::fault_map {

// The target can take the focus: it is visible, and the link leaves it enabled. The link
// decides its enabled state from the check box alone (the box is enabled, and checked
// only in cbChecked); the target's own stored Enabled is replaced when the window loads.
bool TargetCanTakeFocus(const Configuration& configuration);
// Whether the control can hold the focus when a cell starts.
bool CanStart(const Configuration& configuration, Place start);
// The control keyboard navigation asks to take the focus: TAB and Shift+TAB go to the next
// or previous tab stop that can take it, the arrow keys to the next or previous control
// that can (the static texts are no tab stops), round the window; none for a click, and
// for an arrow key in an edit box, which keeps it.
std::optional<Place> NavigationTarget(const Configuration& configuration, Place start, Input input);

// The rule, in one sentence: the error box appears exactly when the library's check box
// is asked for the focus by keyboard navigation, has loForceFocus, and its target cannot
// take the focus.
bool RuleShowsBox(const Configuration& configuration, Place start, Input input);

// The whole outcome these rules give: where the focus ends and whether the box appears.
Outcome Predicted(const Configuration& configuration, Place start, Input input);

}  // namespace tests::fault_map
