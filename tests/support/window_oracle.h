// The whole-window oracle: whether the windows under a built root show every stored property
// of its description (and the class defaults where it is silent), judged from outside the
// framework through Win32 alone: the system class behaviour of each control, styles, enabled
// and visible, bounds, texts, fonts, the colours the parent answers with, the form's
// background, the first focus and the link. The expected window comes from expected_window.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/description/tree.h"

namespace tests {

enum class OracleStage {
    // As construction returns it: a control whose window is not made yet is passed over,
    // unless the form is already visible.
    kConstructed,
    // After Show(): every control has its window, the form is active with the first focus
    // given. Then TAB is pressed for real round the tab stops (stopping before a request
    // the window must refuse), and last each enabled check box is clicked round its cycle
    // (BM_CLICK), its state and links judged after every click; so the check moves the
    // focus and leaves it on the last check box clicked.
    kShown,
};

// One line per mismatch, naming the object, what was asked of the window and what it
// answered; empty when the window is whole. Call it on the thread that owns the window.
std::vector<std::string> WindowMismatches(const ff::description::Object& description, HWND root, OracleStage stage);

// The same against the program's own stored description (its TFORM2 resource), for a caller
// that builds the program's window and has no tree at hand (the failure-injection sweep).
std::vector<std::string> StoredWindowMismatches(HWND root, OracleStage stage);

// The mismatches one a line, for a test's failure message.
std::string Joined(const std::vector<std::string>& mismatches);

}  // namespace tests
