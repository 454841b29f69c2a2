// Keyboard navigation on the real Form2 beyond the outcomes table: the reproduction that
// txt2 lists from end to end, where the refusal is reported, a press released elsewhere, a
// request for the active control, controls that cannot take focus, reactivation, and
// controls that leave the window. Keys and clicks are real input through the application's
// own loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/exceptions.h"
#include "framework/application/application.h"
#include "harness/form2/form2_facts.h"
#include "tests/support/box_watcher.h"
#include "tests/support/input.h"
#include "tests/support/model_stroke.h"
#include "tests/support/navigation_fixture.h"
#include "tests/support/navigation_model.h"
#include "tests/support/pump.h"
#include "tests/support/taken_keys.h"

namespace tests {
namespace {

using model::FocusMoves;

const auto& kRefusal = harness::form2::kRefusalMessage;

// The three steps that txt2 lists, by mouse and keyboard, and what follows the box.
TEST_F(NavigationTest, ReproductionOfTxt2FromEndToEnd) {
    BoxWatcher boxes;
    RecordNotifications();

    // 1. clear the check box: the click gives it the focus and passes nothing on.
    Click(*form->ck1);
    EXPECT_FALSE(form->ck1->Checked());
    EXPECT_FALSE(form->edt2->Enabled());
    ExpectFocusOn(form->ck1);
    EXPECT_EQ(notifications, FocusMoves({Control::edt1, Control::ck1}));

    // 2. set the focus into the first edit box.
    notifications.clear();
    Click(*form->edt1);
    ExpectFocusOn(form->edt1);
    EXPECT_EQ(notifications, FocusMoves({Control::ck1, Control::edt1}));
    EXPECT_TRUE(boxes.Boxes().empty());

    // 3. TAB: ck1 takes the focus, passes it on to the disabled edt2, the window refuses.
    notifications.clear();
    SendKey(VK_TAB);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectErrorBox(boxes.Boxes()[0]);
    ExpectFocusOn(form->ck1);
    EXPECT_EQ(notifications, FocusMoves({Control::edt1, Control::ck1}));

    // When the box is closed the focus is back on ck1 and nothing follows.
    notifications.clear();
    PumpFor(500);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "no second box";
    ExpectFocusOn(form->ck1);
    EXPECT_TRUE(notifications.empty());
    EXPECT_FALSE(form->ck1->Checked()) << "nothing in ck1 changed";
    EXPECT_FALSE(form->edt2->Enabled()) << "nothing in the link changed";

    // TAB goes on to edt1; the next TAB brings the same failure again, each time.
    for (size_t round = 2; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        notifications.clear();
        SendKey(VK_TAB);
        EXPECT_EQ(boxes.Boxes().size(), round - 1) << "no box on the way to edt1";
        ExpectFocusOn(form->edt1);
        EXPECT_EQ(notifications, FocusMoves({Control::ck1, Control::edt1}));

        notifications.clear();
        SendKey(VK_TAB);
        PumpFor(200);
        ASSERT_EQ(boxes.Boxes().size(), round) << "a new box for this TAB";
        ExpectErrorBox(boxes.Boxes().back());
        ExpectFocusOn(form->ck1);
        EXPECT_EQ(notifications, FocusMoves({Control::edt1, Control::ck1}));
    }
    EXPECT_EQ(reported, std::vector<ff::TComponent*>(4, form->edt1));
}

// The refusal unwinds to the window-message guard of edt1, which received the TAB, and
// nowhere else; the TAB's key-down is used up: never translated, so no tab character.
TEST_F(NavigationTest, RefusalIsReportedByTheGuardOfEdt1AndTheTabIsUsedUp) {
    BoxWatcher boxes;
    Click(*form->ck1);
    Click(*form->edt1);
    ASSERT_EQ(GetFocus(), form->edt1->Handle());

    TakenKeys taken;
    ASSERT_NE(taken.hook, nullptr);
    HWND edit = form->edt1->Handle();

    // First a key the edit box does get, to show what a dispatched key leaves behind.
    SendKey('X');
    EXPECT_TRUE(taken.Has(edit, WM_KEYDOWN, 'X'));
    EXPECT_TRUE(taken.Has(edit, WM_CHAR, 'x'));
    const std::wstring text = form->edt1->GetText();
    EXPECT_NE(text.find(L'x'), std::wstring::npos) << "the typed key reached the edit box";

    taken.Clear();
    SendKey(VK_TAB);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectErrorBox(boxes.Boxes()[0]);
    ExpectFocusOn(form->ck1);

    // Exactly one report, with edt1 as sender: its guard, not the loop's catch (whose
    // sender would be the application) and not the guard of ck1 or edt2.
    EXPECT_EQ(reported, std::vector<ff::TComponent*>{form->edt1});
    EXPECT_TRUE(taken.Has(edit, WM_KEYDOWN, VK_TAB)) << "the loop took the TAB for edt1";
    EXPECT_FALSE(taken.Has(nullptr, WM_CHAR, L'\t')) << "the TAB key-down was translated";
    EXPECT_EQ(form->edt1->GetText(), text) << "edt1's text is untouched";
}

// A press in edt1 whose release never reaches it: the box cancels the capture, and the
// button comes up over txt2. Keyboard entry into edt1 afterwards still selects its text.
TEST_F(NavigationTest, APressWhoseReleaseWentElsewhereDoesNotStopAutoSelect) {
    BoxWatcher boxes;
    Click(*form->ck1);
    ASSERT_FALSE(form->edt2->Enabled());

    auto centre = [](ff::TWinControl& c) {
        RECT r{};
        GetWindowRect(c.Handle(), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    auto press = LeftClickInputs(centre(*form->edt1));
    SendInput(2, &press[0], sizeof(INPUT));  // move, press: held in edt1
    SettleInput();
    ASSERT_EQ(GetFocus(), form->edt1->Handle());
    ASSERT_LT(GetKeyState(VK_LBUTTON), 0) << "the button is held";

    SendKey(VK_TAB);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectFocusOn(form->ck1);

    auto release = LeftClickInputs(centre(*form->txt2));
    SendInput(1, &release[0], sizeof(INPUT));  // move over txt2
    SendInput(1, &release[2], sizeof(INPUT));  // release there
    SettleInput();
    ASSERT_GE(GetKeyState(VK_LBUTTON), 0) << "the button is up";

    SendKey(VK_TAB);  // from ck1, edt2 passed over, round to edt1
    ExpectFocusOn(form->edt1);
    EXPECT_EQ(SelectionOf(form->edt1->Handle()), Sel(0, 7)) << "the whole text is selected";
}

// While the window is active, a request for the control that already is ActiveControl
// changes nothing, even when that control can no longer take focus; another control that
// cannot take focus is refused before anything changes.
TEST_F(NavigationTest, RequestForTheActiveControlDoesNothingEvenWhenItCannotTakeFocus) {
    BoxWatcher boxes;
    RecordNotifications();
    ASSERT_TRUE(form->Active());
    ASSERT_EQ(form->ActiveControl(), form->edt1);

    form->edt1->SetEnabled(false);  // the system takes the focus away from a disabled window
    ASSERT_FALSE(form->edt1->CanFocus());
    ASSERT_EQ(form->ActiveControl(), form->edt1);
    const HWND focusBefore = GetFocus();
    notifications.clear();

    EXPECT_NO_THROW(form->edt1->SetFocus());
    EXPECT_NO_THROW(form->FocusControl(form->edt1));
    EXPECT_NO_THROW(form->SetActiveControl(form->edt1));
    PumpFor(50);
    EXPECT_EQ(form->ActiveControl(), form->edt1);
    EXPECT_EQ(GetFocus(), focusBefore) << "no focus call";
    EXPECT_TRUE(notifications.empty());

    // The contrast: edt2 cannot take focus either, and is not the active control.
    form->edt2->SetEnabled(false);
    try {
        form->edt2->SetFocus();
        ADD_FAILURE() << "a disabled control that is not active was accepted";
    } catch (const ff::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), kRefusal);
    }
    EXPECT_EQ(form->ActiveControl(), form->edt1) << "refused before anything changed";
    EXPECT_EQ(GetFocus(), focusBefore);
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A control that cannot take focus is passed over by TAB, Shift+TAB and the arrow keys,
// keeps its place in the tab order, and is taken again once it can take focus.
class NavigationPassOverTest : public NavigationTest, public testing::WithParamInterface<bool> {};

TEST_P(NavigationPassOverTest, UnfocusableEdt1IsPassedOverAndTakenAgainLater) {
    const bool hide = GetParam();
    auto makeUnable = [&] { hide ? form->edt1->SetVisible(false) : form->edt1->SetEnabled(false); };
    auto makeAble = [&] { hide ? form->edt1->SetVisible(true) : form->edt1->SetEnabled(true); };
    auto focusCk1 = [&] {  // clear and check again: the focus on ck1 with ck1 checked
        Click(*form->ck1);
        Click(*form->ck1);
        ASSERT_TRUE(form->ck1->Checked());
        ASSERT_EQ(GetFocus(), form->ck1->Handle());
    };
    auto step = [&](WORD vk, unsigned mods, Control to, std::vector<std::wstring> expected) {
        SCOPED_TRACE(StrokeName({Stroke::Kind::kKey, vk, mods}));
        notifications.clear();
        SendKey(vk, mods);
        ExpectFocusOn(C(to));
        EXPECT_EQ(notifications, expected);
    };

    BoxWatcher boxes;
    RecordNotifications();
    ASSERT_NO_FATAL_FAILURE(focusCk1());
    makeUnable();
    ASSERT_FALSE(form->edt1->CanFocus());
    EXPECT_EQ(form->edt1->TabOrder(), 0) << "keeps its place";
    std::vector<ff::TWinControl*> list;
    form->GetTabOrderList(list);
    EXPECT_EQ(list, (std::vector<ff::TWinControl*>{form->edt1, form->ck1, form->edt2, form->txt1, form->txt2}));

    // Shift+TAB from ck1: edt1 passed over, the search wraps to edt2.
    step(VK_TAB, kShift, Control::edt2, FocusMoves({Control::ck1, Control::edt2}));
    // TAB from edt2: txt1, txt2 (no tab stop) and edt1 passed over; ck1 forces the focus on.
    step(VK_TAB, kNone, Control::edt2, FocusMoves({Control::edt2, Control::ck1, Control::edt2}));
    // Left from ck1: edt1 passed over, the search wraps to txt2 (arrows need no tab stop).
    ASSERT_NO_FATAL_FAILURE(focusCk1());
    step(VK_LEFT, kNone, Control::txt2, FocusMoves({Control::ck1, Control::txt2}));
    // Right from txt2: wraps past edt1 to ck1, which forces the focus on to edt2.
    step(VK_RIGHT, kNone, Control::edt2, FocusMoves({Control::txt2, Control::ck1, Control::edt2}));

    makeAble();
    ASSERT_TRUE(form->edt1->CanFocus());
    step(VK_TAB, kNone, Control::edt1, FocusMoves({Control::edt2, Control::edt1}));
    ASSERT_NO_FATAL_FAILURE(focusCk1());
    step(VK_UP, kNone, Control::edt1, FocusMoves({Control::ck1, Control::edt1}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Navigation, NavigationPassOverTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Hidden" : "Disabled");
                         });

// A plain top-level window of the test, to take the activation away from Form2.
class OtherWindow {
public:
    explicit OtherWindow(const RECT& avoid) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"NavigationTestOtherWindow";
        RegisterClassExW(&wc);
        wnd = CreateWindowExW(0, wc.lpszClassName, L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, avoid.right + 20,
                              avoid.top, 200, 150, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~OtherWindow() {
        if (wnd) DestroyWindow(wnd);
    }
    HWND wnd = nullptr;
};

// A real left click at a screen point.
void ClickAt(POINT p) {
    auto in = LeftClickInputs(p);
    SendInput(3, in.data(), sizeof(INPUT));
    SettleInput();
}

// Activation gives the focus straight back to ActiveControl: with the focus on ck1, it
// never passes the focus on to edt2 (checked) nor brings the refusal (cleared).
TEST_F(NavigationTest, ReactivationNeverPassesTheFocusOn) {
    BoxWatcher boxes;
    RecordNotifications();
    RECT formRect{};
    GetWindowRect(form->Handle(), &formRect);
    OtherWindow other(formRect);
    ASSERT_NE(other.wnd, nullptr);
    PumpFor(50);

    for (const bool checked : {true, false}) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(checked ? "checked" : "cleared") + (byClick ? ", by clicks" : ", by calls"));
            // The focus on ck1 in the wanted state, by clicks.
            if (GetActiveWindow() != form->Handle()) SetForegroundWindow(form->Handle());
            PumpFor(50);
            Click(*form->ck1);
            if (form->ck1->Checked() != checked) Click(*form->ck1);
            ASSERT_EQ(form->ck1->Checked(), checked);
            ASSERT_EQ(GetFocus(), form->ck1->Handle());
            notifications.clear();

            if (byClick) {
                RECT r{};
                GetWindowRect(other.wnd, &r);
                ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            } else {
                SetForegroundWindow(other.wnd);
                PumpFor(50);
            }
            ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other.wnd; }, 2000)) << "deactivated";
            EXPECT_FALSE(form->Active());

            if (byClick) {
                POINT p{100, 140};  // empty client area between the controls
                ClientToScreen(form->Handle(), &p);
                ASSERT_EQ(WindowFromPoint(p), form->Handle());
                ClickAt(p);
            } else {
                SetForegroundWindow(form->Handle());
            }
            ASSERT_TRUE(PumpUntil([&] { return form->Active() && GetFocus() != nullptr; }, 2000)) << "reactivated";
            PumpFor(200);
            ExpectFocusOn(form->ck1);
            EXPECT_TRUE(notifications.empty()) << "nothing entered or left";
            EXPECT_EQ(form->ck1->Checked(), checked);
            EXPECT_TRUE(boxes.Boxes().empty()) << "no refusal";
        }
    }
}

// The window's active and focused control never outlive their place on it. A control that
// leaves while the window is inactive, freed or taken off the window, brings no focus
// message that would correct the window's account, so the window forgets it at once; on
// reactivation the focus goes to the first control that can take it, with no exit sent to
// the control that left.
TEST_F(NavigationTest, AControlThatLeavesWhileTheWindowIsInactiveIsForgotten) {
    struct Case {
        const char* name;
        ff::TEdit* TForm2::*leaving;
        bool freed;  // or only taken off the window
        ff::TWinControl* (*first)(TForm2&);
        const wchar_t* enterFirst;
    };
    // In this order: once edt2 is gone, ck1 has nothing to pass the focus on to.
    const Case cases[] = {
        {"edt2, taken off the window", &TForm2::edt2, false, [](TForm2& f) -> ff::TWinControl* { return f.edt1; },
         L"enter edt1"},
        {"edt1, freed", &TForm2::edt1, true, [](TForm2& f) -> ff::TWinControl* { return f.ck1; }, L"enter ck1"},
    };
    RECT formRect{};
    GetWindowRect(form->Handle(), &formRect);
    OtherWindow other(formRect);
    ASSERT_NE(other.wnd, nullptr);
    RecordNotifications();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ff::TEdit* leaving = form->*c.leaving;
        if (GetActiveWindow() != form->Handle()) SetForegroundWindow(form->Handle());
        ASSERT_TRUE(PumpUntil([&] { return form->Active(); }, 2000));
        leaving->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return FocusedByWindows() == leaving; }));
        SetForegroundWindow(other.wnd);
        ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other.wnd; }, 2000)) << "deactivated";
        ASSERT_EQ(form->ActiveControl(), leaving);
        ASSERT_EQ(form->FocusedControl(), leaving);

        if (c.freed) {
            ff::Free(leaving);
        } else {
            leaving->SetParent(nullptr);
        }
        PumpFor(50);
        EXPECT_EQ(form->ActiveControl(), nullptr);
        EXPECT_EQ(form->FocusedControl(), nullptr);

        notifications.clear();
        SetForegroundWindow(form->Handle());
        ff::TWinControl* first = c.first(*form);
        EXPECT_TRUE(PumpUntil([&] { return FocusedByWindows() == first; }, 2000));
        EXPECT_EQ(form->ActiveControl(), first);
        EXPECT_EQ(form->FocusedControl(), first);
        EXPECT_EQ(notifications, std::vector<std::wstring>{c.enterFirst});

        if (!c.freed) ff::Free(leaving);
        form->*c.leaving = nullptr;
    }
}

}  // namespace
}  // namespace tests
