// Which keys move the focus, and where to, beyond the outcomes table: the keys a window is
// offered but does not navigate with, and the arrow keys among nested controls. Real input
// through the application's own loop, quick enough to run between edits.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/controls/static_text.h"
#include "tests/support/box_watcher.h"
#include "tests/support/input.h"
#include "tests/support/model_stroke.h"
#include "tests/support/navigation_fixture.h"
#include "tests/support/navigation_model.h"
#include "tests/support/taken_keys.h"

namespace tests {
namespace {

using model::FocusMoves;

class NavigationKeysTest : public NavigationTest {};

// Enter, Escape, Cancel and Execute are offered to the window, which does not navigate with
// them: the focus stays where it is, nothing is entered or left, and the key-down goes on to
// the control as usual, so Enter and Escape are translated into their characters.
TEST_F(NavigationKeysTest, KeysOfferedToTheWindowThatDoNotNavigateStayWithTheControl) {
    struct Key {
        WORD vk;
        const char* name;
        wchar_t character;  // what the translation gives, or 0 for none
    };
    const Key keys[] = {
        {VK_RETURN, "Enter", L'\r'},
        {VK_ESCAPE, "Escape", L'\x1b'},
        {VK_CANCEL, "Cancel", 0},
        {VK_EXECUTE, "Execute", 0},
    };
    struct Start {
        bool checked;
        Control focus;
    };
    // An edit box, the check box and a static text: none keeps these keys.
    const Start starts[] = {{true, Control::edt1}, {true, Control::ck1}, {false, Control::txt1}};
    BoxWatcher boxes;
    RecordNotifications();
    for (const Start& start : starts) {
        SCOPED_TRACE(std::string(start.checked ? "checked, " : "cleared, ") + "focus on " + NameOf(start.focus));
        // A fresh start state for each: it is reached from edt1 with ck1 checked.
        if (form->ActiveControl() != form->edt1) {
            if (!form->ck1->Checked()) Click(*form->ck1);
            form->edt1->SetFocus();
        }
        ASSERT_NO_FATAL_FAILURE(Reach(start.checked, start.focus));
        ff::TWinControl* focused = C(start.focus);
        const std::wstring text = focused->GetText();
        for (const Key& key : keys) {
            SCOPED_TRACE(key.name);
            notifications.clear();
            TakenKeys taken;
            ASSERT_NE(taken.hook, nullptr);
            SendKey(key.vk);
            ASSERT_TRUE(taken.Has(focused->Handle(), WM_KEYDOWN, key.vk)) << "the key did not reach the control";
            ExpectFocusOn(focused);
            EXPECT_TRUE(notifications.empty()) << testing::PrintToString(notifications);
            if (key.character) {
                EXPECT_TRUE(taken.Has(focused->Handle(), WM_CHAR, key.character))
                    << "the key-down was used up instead of going on to the control";
            }
            EXPECT_EQ(focused->GetText(), text);
        }
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(reported.empty());
}

// The arrow keys take only controls with the same parent as the focused one. With two
// static texts nested in txt1, the window's tab-order list holds them between txt1 and txt2;
// the arrows from the window's own controls pass over them, and from inside txt1 they stay
// among txt1's controls.
TEST_F(NavigationKeysTest, ArrowKeysStayAmongTheFocusedControlsSiblings) {
    BoxWatcher boxes;
    ASSERT_NO_FATAL_FAILURE(Reach(false, Control::ck1));
    ff::TStaticText* nested[2] = {};
    for (int i = 0; i < 2; ++i) {
        nested[i] = new ff::TStaticText(form);
        nested[i]->SetName(L"txtIn" + std::to_wstring(i + 1));
        nested[i]->SetText(L"in");
        nested[i]->SetBounds(4 + 30 * i, 2, 24, 12);
        nested[i]->SetParent(form->txt1);
        ASSERT_TRUE(nested[i]->HandleAllocated());
        ASSERT_EQ(GetParent(nested[i]->Handle()), form->txt1->Handle());
        ASSERT_TRUE(nested[i]->CanFocus());
    }
    std::vector<ff::TWinControl*> list;
    form->GetTabOrderList(list);
    ASSERT_EQ(list, (std::vector<ff::TWinControl*>{form->edt1, form->ck1, form->edt2, form->txt1, nested[0], nested[1],
                                                   form->txt2}));

    RecordNotifications();
    struct Step {
        WORD vk;
        ff::TWinControl* to;
    };
    auto play = [&](std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            ff::TWinControl* from = FocusedByWindows();
            SCOPED_TRACE(StrokeName({Stroke::Kind::kKey, step.vk, kNone}) + " from " +
                         (from ? testing::PrintToString(from->Name()) : std::string("nothing")));
            SendKey(step.vk);
            ExpectFocusOn(step.to);
        }
    };
    // Among the window's own controls: txtIn1 and txtIn2 are not children of the window.
    play({{VK_RIGHT, form->txt1},
          {VK_DOWN, form->txt2},
          {VK_LEFT, form->txt1},
          {VK_RIGHT, form->txt2},
          {VK_UP, form->txt1}});
    // Inside txt1: round its two controls, never out to txt1's siblings.
    nested[0]->SetFocus();
    ExpectFocusOn(nested[0]);
    play({{VK_RIGHT, nested[1]}, {VK_DOWN, nested[0]}, {VK_LEFT, nested[1]}, {VK_UP, nested[0]}});
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
}  // namespace tests
