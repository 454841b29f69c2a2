// Focus changes on the program's Form2 that an enter handler supersedes, and an edit box's
// text after the user typed into it. Judged from outside: the system focus, the caret, a
// button's focus state, the text a window shows, and the notifications the controls send.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"

namespace tests {
namespace {

std::wstring TextOf(HWND wnd) {
    wchar_t text[256] = {};
    GetWindowTextW(wnd, text, 256);
    return text;
}

HWND CaretWindow() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) ? info.hwndCaret : nullptr;
}

class FocusChangeNested : public Form2Test {};

// A control entered by a click whose enter handler moves the focus on: the nested change
// wins. The superseded control gets none of a focused window's look (no caret, no focus
// state), typing goes where the focus is, and the next change starts from there.
TEST_F(FocusChangeNested, AnEnterHandlerThatMovesTheFocusOnWinsOverTheChangeItInterrupts) {
    // Each form's fields, as windowed controls.
    const auto ck1 = [](TForm2& f) -> ff::TWinControl* { return f.ck1; };
    const auto edt1 = [](TForm2& f) -> ff::TWinControl* { return f.edt1; };
    const auto edt2 = [](TForm2& f) -> ff::TWinControl* { return f.edt2; };
    struct Row {
        const char* name;
        ff::TWinControl* (*entered)(TForm2&);
        ff::TWinControl* (*movedTo)(TForm2&);
        std::vector<std::wstring> moves;
    };
    const Row rows[] = {
        {"the check box, on to edt2", +ck1, +edt2, {L"exit edt1", L"enter ck1", L"exit ck1", L"enter edt2"}},
        {"edt2, back to edt1", +edt2, +edt1, {L"exit edt1", L"enter edt2", L"exit edt2", L"enter edt1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (&row != rows) {  // each row on a window of its own
            TearDown();
            SetUp();
        }
        ff::TWinControl* entered = row.entered(*form);
        ff::TWinControl* target = row.movedTo(*form);
        const std::wstring enteredText = TextOf(entered->Handle());
        notifications.clear();
        RecordNotifications();
        bool moved = false;
        entered->OnEnter = [&](ff::TComponent* sender) {
            notifications.push_back(L"enter " + sender->Name());
            if (std::exchange(moved, true)) return;
            target->SetFocus();
        };

        ASSERT_TRUE(Click(*entered));
        EXPECT_EQ(notifications, row.moves);
        EXPECT_EQ(GetFocus(), target->Handle()) << "system focus";
        EXPECT_EQ(CaretWindow(), target->Handle()) << "the caret";
        EXPECT_EQ(SendMessageW(form->ck1->Handle(), BM_GETSTATE, 0, 0) & BST_FOCUS, 0)
            << "the check box is drawn focused";
        EXPECT_EQ(SendMessageW(form->ck1->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED)
            << "the press on a check box that did not keep the focus is dropped";

        // Entered by the handler, not by the press: the whole text is selected and replaced.
        ASSERT_TRUE(SendKey('X'));
        EXPECT_EQ(TextOf(target->Handle()), L"x");
        EXPECT_EQ(TextOf(entered->Handle()), enteredText);

        // The next change leaves the control the nested one entered.
        notifications.clear();
        ASSERT_TRUE(Click(*entered));
        EXPECT_EQ(notifications, (std::vector<std::wstring>{L"exit " + target->Name(), L"enter " + entered->Name()}));
    }
}

class FocusChangeEditText : public Form2Test {};

// What the user typed is the edit box's text: setting the text it had before typing shows
// it again, and a new window of the box, or of the whole form, shows what was typed.
TEST_F(FocusChangeEditText, TheTextIsWhatTheWindowShowsAfterTyping) {
    // The first focus selected all of "editbox": typing replaces it.
    ASSERT_TRUE(SendKey('X'));
    ASSERT_EQ(TextOf(form->edt1->Handle()), L"x");
    form->edt1->SetText(L"editbox");
    EXPECT_EQ(TextOf(form->edt1->Handle()), L"editbox") << "the old text set again";

    form->edt1->SetFocus();
    form->edt1->SelectAll();
    ASSERT_TRUE(SendKey('Y'));
    ASSERT_EQ(TextOf(form->edt1->Handle()), L"y");
    form->edt1->RecreateWnd();
    EXPECT_EQ(TextOf(form->edt1->Handle()), L"y") << "the edit box's own window made again";

    form->edt2->SetFocus();
    form->edt2->SelectAll();
    ASSERT_TRUE(SendKey('Z'));
    form->RecreateWnd();
    EXPECT_EQ(TextOf(form->edt1->Handle()), L"y") << "the form's windows made again";
    EXPECT_EQ(TextOf(form->edt2->Handle()), L"z") << "the form's windows made again";
}

}  // namespace
}  // namespace tests
