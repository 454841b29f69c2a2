// The whole-window oracle: whether the windows under a built root show every stored property
// of its description (and the class defaults where it is silent), judged from outside the
// framework through Win32 alone: the system class behaviour of each control, styles, enabled
// and visible, bounds, texts, fonts, the colours the parent answers with, the form's
// background, the first focus and the link. The expected window comes from expected_window.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/description_tree.h"

namespace fftest {

enum class OracleStage {
    // As construction returns it: a control whose window is not made yet is passed over,
    // unless the form is already visible.
    kConstructed,
    // After Show(): every control has its window, the form is active with the first focus
    // given. Last of all each enabled check box is clicked round its cycle (BM_CLICK) and
    // its state and links are judged after every click; so the check leaves the focus on
    // the last check box clicked.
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

}  // namespace fftest
