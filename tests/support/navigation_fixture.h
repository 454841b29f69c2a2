// Form2 for the navigation tests: a record of every sender whose failure was reported, the
// focus read every way, the refusal's error box as the user saw it, and the start
// states of the outcomes table reached by the user's own means.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <utility>
#include <vector>

#include "tests/support/box_watcher.h"
#include "tests/support/form2_control.h"
#include "tests/support/form_fixture.h"
#include "tests/support/report_watch.h"

namespace tests {

// An edit box's selection, start and end.
using Sel = std::pair<int, int>;
Sel SelectionOf(HWND edit);
void Select(HWND edit, int start, int end);

class NavigationTest : public Form2Test {
protected:
    ff::TWinControl* C(Control c) const { return ControlOf(*form, c); }

    // The focus is on `c` by every account: the system's, ActiveControl and the control
    // that last received the enter notification.
    void ExpectFocusOn(ff::TWinControl* c);

    // The box of the refused focus request, with one OK button and the stop icon, owned by
    // the window.
    void ExpectErrorBox(const BoxSeen& box);

    // Puts the window into a start state by the user's own means: clicks on ck1 to clear
    // (or clear and check again while giving it the focus), keys from there.
    void Reach(bool checked, Control from);

    ReportWatch watch;
    const std::vector<ff::TComponent*>& reported = watch.Senders();
};

}  // namespace tests
