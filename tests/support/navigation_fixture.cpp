/*
 * Brings Form2 to a chosen start state with real clicks and keys, and checks focus, selection and
 * the error box. Reach counts on what SetUp leaves, ck1 checked and the focus in edt1, so it is
 * called once, before other input. It then verifies the state it reached, so a failed approach
 * shows as a start state error and not as a wrong navigation result.
 */
#include "tests/support/navigation_fixture.h"

#include <string>

#include "framework/application/application.h"
#include "harness/form2/form2_facts.h"
#include "tests/support/input.h"

namespace tests {

Sel SelectionOf(HWND edit) {
    // The message's return value packs both ends into 16 bits each; the pointers receive them in
    // full.
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

void Select(HWND edit, int start, int end) { SendMessageW(edit, EM_SETSEL, start, end); }

void NavigationTest::ExpectFocusOn(ff::TWinControl* c) {
    EXPECT_EQ(GetFocus(), c->Handle()) << "system focus";
    EXPECT_EQ(FocusedByWindows(), c);
    EXPECT_EQ(form->ActiveControl(), c) << "ActiveControl";
    EXPECT_EQ(form->FocusedControl(), c) << "focused control";
}

void NavigationTest::ExpectErrorBox(const BoxSeen& box) {
    EXPECT_EQ(box.text, harness::form2::kRefusalBoxText);
    EXPECT_EQ(box.caption, ff::Application->Title());
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK}) << "one OK button";
    EXPECT_TRUE(box.stopIcon);
    EXPECT_EQ(box.owner, form->Handle());
}

void NavigationTest::Reach(bool checked, Control from) {
    if (checked) {
        ASSERT_TRUE(from == Control::edt1 || from == Control::ck1 || from == Control::edt2)
            << "the static texts are reached only while ck1 is cleared";
        // The first click clears ck1 and the second checks it again, leaving the focus there. For
        // edt1 nothing is sent.
        if (from == Control::ck1) {
            Click(*form->ck1);
            Click(*form->ck1);
        }
        // Shift+TAB from edt1 wraps to edt2 without passing through ck1.
        if (from == Control::edt2) SendKey(VK_TAB, kShift);
    } else {
        ASSERT_NE(from, Control::edt2) << "edt2 cannot hold the focus while ck1 is cleared";
        // This click both clears ck1 and focuses it, so the arrow keys below start from ck1: Up
        // goes to edt1, one Right to txt1, two to txt2.
        Click(*form->ck1);
        switch (from) {
        case Control::edt1: SendKey(VK_UP); break;
        case Control::txt1: SendKey(VK_RIGHT); break;
        case Control::txt2:
            SendKey(VK_RIGHT);
            SendKey(VK_RIGHT);
            break;
        default: break;
        }
    }
    ASSERT_EQ(form->ck1->Checked(), checked) << "start state";
    // edt2 is enabled exactly when ck1 is checked, so one flag serves both checks.
    ASSERT_EQ(form->edt2->Enabled(), checked) << "start state";
    ASSERT_EQ(GetFocus(), C(from)->Handle()) << "start state: focus on " << NameOf(from);
    ASSERT_EQ(form->ActiveControl(), C(from)) << "start state";
    ASSERT_EQ(form->FocusedControl(), C(from)) << "start state";
    ASSERT_TRUE(reported.empty()) << "start state";
}

}  // namespace tests
