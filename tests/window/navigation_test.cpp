// Keyboard navigation on the real Form2: TAB, Shift+TAB and the arrow keys sent as real
// keyboard input (SendInput) through the application's own loop, clicks as real mouse
// input. Every case reads the focus three ways (the system's, ActiveControl and the
// focused control), the exit and enter notifications in the order they were sent, the
// selection of an edit box that was entered, and the error box as the user saw it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "box_watcher.h"
#include "core/exceptions.h"
#include "form2_facts.h"
#include "form_fixture.h"
#include "framework/application.h"
#include "framework/linked_check_box.h"
#include "input.h"
#include "pump.h"
#include "report_watch.h"

namespace fftest {
namespace {

const auto& kRefusal = form2::kRefusalMessage;

enum class Ctl { edt1, ck1, edt2, txt1, txt2 };

const char* NameOf(Ctl c) {
    switch (c) {
    case Ctl::edt1: return "edt1";
    case Ctl::ck1: return "ck1";
    case Ctl::edt2: return "edt2";
    case Ctl::txt1: return "txt1";
    case Ctl::txt2: return "txt2";
    }
    return "?";
}

std::wstring WideNameOf(Ctl c) {
    const std::string n = NameOf(c);
    return std::wstring(n.begin(), n.end());
}

using Sel = std::pair<int, int>;

Sel SelectionOf(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

void Select(HWND edit, int start, int end) { SendMessageW(edit, EM_SETSEL, start, end); }

// Shared by all navigation tests: the fixture's Form2 plus a record of every sender whose
// failure was reported.
class NavigationTest : public Form2Test {
protected:
    ff::TWinControl* C(Ctl c) const {
        switch (c) {
        case Ctl::edt1: return form->edt1;
        case Ctl::ck1: return form->ck1;
        case Ctl::edt2: return form->edt2;
        case Ctl::txt1: return form->txt1;
        case Ctl::txt2: return form->txt2;
        }
        return nullptr;
    }

    // The focus is on `c` by every account: the system's, ActiveControl and the control
    // that last received the enter notification.
    void ExpectFocusOn(ff::TWinControl* c) {
        EXPECT_EQ(GetFocus(), c->Handle()) << "system focus";
        EXPECT_EQ(FocusedByWindows(), c);
        EXPECT_EQ(form->ActiveControl(), c) << "ActiveControl";
        EXPECT_EQ(form->FocusedControl(), c) << "focused control";
    }

    void ExpectErrorBox(const BoxSeen& box) {
        EXPECT_EQ(box.text, std::wstring(kRefusal) + L".");
        EXPECT_EQ(box.caption, ff::Application->Title());
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK}) << "one OK button";
        EXPECT_TRUE(box.stopIcon);
        EXPECT_EQ(box.owner, form->Handle());
    }

    // Puts the window into a start state by the user's own means: clicks on ck1 to clear
    // (or clear and check again while giving it the focus), keys from there.
    void Reach(bool checked, Ctl from) {
        if (checked) {
            ASSERT_TRUE(from == Ctl::edt1 || from == Ctl::ck1 || from == Ctl::edt2)
                << "the static texts are reached only while ck1 is cleared";
            if (from == Ctl::ck1) {
                Click(*form->ck1);
                Click(*form->ck1);
            }
            // Shift+TAB from edt1 wraps to edt2 without passing through ck1.
            if (from == Ctl::edt2) SendKey(VK_TAB, kShift);
        } else {
            ASSERT_NE(from, Ctl::edt2) << "edt2 cannot hold the focus while ck1 is cleared";
            Click(*form->ck1);
            switch (from) {
            case Ctl::edt1: SendKey(VK_UP); break;
            case Ctl::txt1: SendKey(VK_RIGHT); break;
            case Ctl::txt2:
                SendKey(VK_RIGHT);
                SendKey(VK_RIGHT);
                break;
            default: break;
            }
        }
        ASSERT_EQ(form->ck1->Checked(), checked) << "start state";
        ASSERT_EQ(form->edt2->Enabled(), checked) << "start state";
        ASSERT_EQ(GetFocus(), C(from)->Handle()) << "start state: focus on " << NameOf(from);
        ASSERT_EQ(form->ActiveControl(), C(from)) << "start state";
        ASSERT_EQ(form->FocusedControl(), C(from)) << "start state";
        ASSERT_TRUE(reported.empty()) << "start state";
    }

    ReportWatch watch;
    const std::vector<ff::TComponent*>& reported = watch.Senders();
};

// Every key message the loop takes from the queue, as seen by a WH_GETMESSAGE hook.
// (Under Wine 8 a WH_CALLWNDPROC hook sees only sent messages, not dispatched ones, so it
// cannot show a key-down reaching a window; what the loop takes, and whether a character
// message follows, can be seen.)
std::vector<MSG> g_taken;
LRESULT CALLBACK RecordTaken(int code, WPARAM removed, LPARAM l) {
    const auto* msg = reinterpret_cast<const MSG*>(l);
    if (code == HC_ACTION && removed == PM_REMOVE && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        g_taken.push_back(*msg);
    return CallNextHookEx(nullptr, code, removed, l);
}

struct TakenKeys {
    TakenKeys() {
        g_taken.clear();
        hook = SetWindowsHookExW(WH_GETMESSAGE, &RecordTaken, nullptr, GetCurrentThreadId());
    }
    ~TakenKeys() {
        if (hook) UnhookWindowsHookEx(hook);
    }
    bool Has(HWND wnd, UINT message, WPARAM w) const {
        for (const MSG& m : g_taken)
            if ((!wnd || m.hwnd == wnd) && m.message == message && m.wParam == w) return true;
        return false;
    }
    HHOOK hook = nullptr;
};

// ---------------------------------------------------------------------------------------
// The table of outcomes: check state, focus, key.

enum class Act { kKey, kClickCk1, kClickEdt1 };

struct Input {
    Act act = Act::kKey;
    WORD vk = 0;
    unsigned mods = kNone;
};

std::string InputName(const Input& in) {
    if (in.act == Act::kClickCk1) return "ClickCk1";
    if (in.act == Act::kClickEdt1) return "ClickEdt1";
    std::string s;
    if (in.mods & kCtrl) s += "Ctrl";
    if (in.mods & kAlt) s += "Alt";
    if (in.mods & kShift) s += "Shift";
    switch (in.vk) {
    case VK_TAB: return s + "Tab";
    case VK_LEFT: return s + "Left";
    case VK_RIGHT: return s + "Right";
    case VK_UP: return s + "Up";
    case VK_DOWN: return s + "Down";
    default: return s + "Key" + std::to_string(in.vk);
    }
}

// What the selection of an edit box must show afterwards.
enum class Expect {
    kNothing,        // the focus ends on no edit box
    kWholeText,      // the edit box entered selects its whole text (AutoSelect)
    kCaretMoved,     // the edit box kept the arrow key and moved its caret
    kUnchanged,      // nothing happened to the focused edit box
    kEnteredByMouse  // a click: the enter notification selected nothing
};

struct Case {
    std::string name;
    bool checked;
    Ctl from;
    Input input;
    Ctl to;
    std::vector<std::wstring> notifications;
    bool box;
    Expect selection;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Input Tab{Act::kKey, VK_TAB, kNone}, ShiftTab{Act::kKey, VK_TAB, kShift};
const Input Left{Act::kKey, VK_LEFT, kNone}, Right{Act::kKey, VK_RIGHT, kNone};
const Input Up{Act::kKey, VK_UP, kNone}, Down{Act::kKey, VK_DOWN, kNone};
const Input ClickCk1{Act::kClickCk1}, ClickEdt1{Act::kClickEdt1};
Input With(unsigned mods, Input in) {
    in.mods |= mods;
    return in;
}

std::vector<std::wstring> Moves(std::initializer_list<Ctl> path) {
    // exit a, enter b, exit b, enter c, ...: each step of a focus change in order.
    std::vector<std::wstring> out;
    const Ctl* prev = nullptr;
    for (const Ctl& c : path) {
        if (prev) {
            out.push_back(L"exit " + WideNameOf(*prev));
            out.push_back(L"enter " + WideNameOf(c));
        }
        prev = &c;
    }
    return out;
}

struct Row {
    const char* state;  // "checked", "cleared"
    Ctl from;
    std::vector<Input> keys;  // one case per key
    Ctl to;
    std::vector<std::wstring> notifications;
    bool box;
    Expect selection;
};

std::vector<Case> OutcomeCases() {
    const std::vector<Row> rows = {
        // ck1 checked
        {"checked", Ctl::edt1, {Tab}, Ctl::edt2, Moves({Ctl::edt1, Ctl::ck1, Ctl::edt2}), false, Expect::kWholeText},
        {"checked", Ctl::edt2, {Tab}, Ctl::edt1, Moves({Ctl::edt2, Ctl::edt1}), false, Expect::kWholeText},
        {"checked", Ctl::edt1, {ShiftTab}, Ctl::edt2, Moves({Ctl::edt1, Ctl::edt2}), false, Expect::kWholeText},
        {"checked",
         Ctl::edt2,
         {ShiftTab},
         Ctl::edt2,
         Moves({Ctl::edt2, Ctl::ck1, Ctl::edt2}),
         false,
         Expect::kWholeText},
        {"checked", Ctl::ck1, {Tab, Right, Down}, Ctl::edt2, Moves({Ctl::ck1, Ctl::edt2}), false, Expect::kWholeText},
        {"checked", Ctl::ck1, {ShiftTab, Left, Up}, Ctl::edt1, Moves({Ctl::ck1, Ctl::edt1}), false, Expect::kWholeText},
        // ck1 cleared: edt2 is disabled
        {"cleared", Ctl::edt1, {Tab}, Ctl::ck1, Moves({Ctl::edt1, Ctl::ck1}), true, Expect::kNothing},
        {"cleared", Ctl::edt1, {ShiftTab}, Ctl::ck1, Moves({Ctl::edt1, Ctl::ck1}), true, Expect::kNothing},
        {"cleared", Ctl::ck1, {Tab}, Ctl::edt1, Moves({Ctl::ck1, Ctl::edt1}), false, Expect::kWholeText},
        {"cleared", Ctl::ck1, {ShiftTab, Left, Up}, Ctl::edt1, Moves({Ctl::ck1, Ctl::edt1}), false, Expect::kWholeText},
        {"cleared", Ctl::ck1, {Right, Down}, Ctl::txt1, Moves({Ctl::ck1, Ctl::txt1}), false, Expect::kNothing},
        {"cleared", Ctl::txt1, {Tab}, Ctl::edt1, Moves({Ctl::txt1, Ctl::edt1}), false, Expect::kWholeText},
        {"cleared", Ctl::txt1, {Right, Down}, Ctl::txt2, Moves({Ctl::txt1, Ctl::txt2}), false, Expect::kNothing},
        {"cleared", Ctl::txt1, {ShiftTab, Left, Up}, Ctl::ck1, Moves({Ctl::txt1, Ctl::ck1}), true, Expect::kNothing},
        {"cleared", Ctl::txt2, {Tab, Right, Down}, Ctl::edt1, Moves({Ctl::txt2, Ctl::edt1}), false, Expect::kWholeText},
        {"cleared", Ctl::txt2, {Left, Up}, Ctl::txt1, Moves({Ctl::txt2, Ctl::txt1}), false, Expect::kNothing},
        {"cleared", Ctl::txt2, {ShiftTab}, Ctl::ck1, Moves({Ctl::txt2, Ctl::ck1}), true, Expect::kNothing},
        // Shift and Ctrl do not change what an arrow key does.
        {"checked",
         Ctl::ck1,
         {With(kShift, Right), With(kCtrl, Down)},
         Ctl::edt2,
         Moves({Ctl::ck1, Ctl::edt2}),
         false,
         Expect::kWholeText},
        {"cleared",
         Ctl::ck1,
         {With(kShift, Left), With(kCtrl, Up)},
         Ctl::edt1,
         Moves({Ctl::ck1, Ctl::edt1}),
         false,
         Expect::kWholeText},
        {"cleared",
         Ctl::txt1,
         {With(kCtrl | kShift, Down)},
         Ctl::txt2,
         Moves({Ctl::txt1, Ctl::txt2}),
         false,
         Expect::kNothing},
        // either state: an edit box keeps the arrow keys and moves its caret
        {"checked", Ctl::edt1, {Left, Right, Up, Down}, Ctl::edt1, {}, false, Expect::kCaretMoved},
        {"checked", Ctl::edt2, {Left, Right, Up, Down}, Ctl::edt2, {}, false, Expect::kCaretMoved},
        {"cleared", Ctl::edt1, {Left, Right, Up, Down}, Ctl::edt1, {}, false, Expect::kCaretMoved},
    };

    std::vector<Case> cases;
    for (const Row& r : rows)
        for (const Input& in : r.keys)
            cases.push_back({std::string(r.state) + "_" + NameOf(r.from) + "_" + InputName(in),
                             std::string(r.state) == "checked", r.from, in, r.to, r.notifications, r.box, r.selection});

    // Either state, any focus: Ctrl+TAB, and TAB or an arrow key with Alt held, move
    // nothing; a click on ck1 gives it the focus and passes nothing on; a click into edt1
    // gives edt1 the focus without selecting its text.
    const std::vector<std::pair<bool, Ctl>> anywhere = {{true, Ctl::edt1},  {true, Ctl::ck1},  {true, Ctl::edt2},
                                                        {false, Ctl::edt1}, {false, Ctl::ck1}, {false, Ctl::txt1},
                                                        {false, Ctl::txt2}};
    const WORD arrows[] = {VK_RIGHT, VK_LEFT, VK_DOWN, VK_UP};
    int n = 0;
    for (const auto& [checked, from] : anywhere) {
        const bool edit = from == Ctl::edt1 || from == Ctl::edt2;
        const std::string prefix = std::string(checked ? "checked" : "cleared") + "_" + NameOf(from) + "_";
        const Input still[] = {With(kCtrl, Tab),
                               With(kCtrl | kShift, Tab),
                               With(kAlt, Tab),
                               With(kAlt | kShift, Tab),
                               Input{Act::kKey, arrows[n % 4], kAlt},
                               Input{Act::kKey, arrows[(n + 1) % 4], kAlt}};
        ++n;
        for (const Input& in : still)
            cases.push_back({prefix + InputName(in),
                             checked,
                             from,
                             in,
                             from,
                             {},
                             false,
                             edit ? Expect::kUnchanged : Expect::kNothing});
        cases.push_back({prefix + "ClickCk1", checked, from, ClickCk1, Ctl::ck1,
                         from == Ctl::ck1 ? std::vector<std::wstring>{} : Moves({from, Ctl::ck1}), false,
                         Expect::kNothing});
        cases.push_back({prefix + "ClickEdt1", checked, from, ClickEdt1, Ctl::edt1,
                         from == Ctl::edt1 ? std::vector<std::wstring>{} : Moves({from, Ctl::edt1}), false,
                         Expect::kEnteredByMouse});
    }
    return cases;
}

class NavigationOutcomeTest : public NavigationTest, public testing::WithParamInterface<Case> {};

TEST_P(NavigationOutcomeTest, Row) {
    const Case& c = GetParam();
    BoxWatcher boxes;
    RecordNotifications();
    ASSERT_NO_FATAL_FAILURE(Reach(c.checked, c.from));
    ASSERT_TRUE(boxes.Boxes().empty()) << "no box while reaching the start state";

    // The selection of each edit box at the moment its enter notification is sent (after
    // AutoSelect, which runs before the event).
    std::vector<std::pair<ff::TEdit*, Sel>> atEnter;
    for (ff::TEdit* e : {form->edt1, form->edt2}) {
        auto record = e->OnEnter;
        e->OnEnter = [record, e, &atEnter](ff::TComponent* s) {
            record(s);
            atEnter.emplace_back(e, SelectionOf(e->Handle()));
        };
    }
    // A selection that neither a whole-text selection nor a click would leave behind.
    Select(form->edt1->Handle(), 1, 1);
    Select(form->edt2->Handle(), 1, 1);
    if (c.selection == Expect::kCaretMoved) Select(C(c.from)->Handle(), 3, 3);

    notifications.clear();
    TakenKeys taken;
    ASSERT_NE(taken.hook, nullptr);
    switch (c.input.act) {
    case Act::kKey: SendKey(c.input.vk, c.input.mods); break;
    case Act::kClickCk1: Click(*form->ck1); break;
    case Act::kClickEdt1: Click(*form->edt1); break;
    }
    PumpFor(c.box ? 200 : 50);  // time for anything that would follow, a second box above all

    if (c.input.act == Act::kKey) {
        // The key reached the program through its loop, for the control that had the focus.
        const UINT down = c.input.mods & kAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        EXPECT_TRUE(taken.Has(C(c.from)->Handle(), down, c.input.vk)) << "the key did not reach the window";
    }

    ff::TWinControl* to = C(c.to);
    ExpectFocusOn(to);
    EXPECT_EQ(notifications, c.notifications);

    const bool checkedAfter = c.input.act == Act::kClickCk1 ? !c.checked : c.checked;
    EXPECT_EQ(form->ck1->Checked(), checkedAfter);
    EXPECT_EQ(form->edt2->Enabled(), checkedAfter);

    // The mended program's check box passes the focus on only to a control that can take
    // it: where the faulty one shows the box, the mended one stays on ck1 without one.
    const bool mended = typeid(*form->ck1) != typeid(ff::TJvCheckBox);
    ASSERT_EQ(mended, std::getenv("FF_EXPECT_MENDED") != nullptr) << "the check box in ck1's place";
    if (mended && c.box)
        std::printf("[ mended  ] %s: focus on %s, no box (the faulty program shows the box)\n", c.name.c_str(),
                    NameOf(c.to));
    if (c.box && !mended) {
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "exactly one error box";
        ExpectErrorBox(boxes.Boxes()[0]);
        // Reported by the window-message guard of the control that received the key.
        EXPECT_EQ(reported, std::vector<ff::TComponent*>{C(c.from)});
    } else {
        for (const BoxSeen& box : boxes.Boxes()) ADD_FAILURE() << "unexpected box " << testing::PrintToString(box.text);
        EXPECT_TRUE(reported.empty());
    }

    switch (c.selection) {
    case Expect::kNothing: break;
    case Expect::kWholeText: {
        auto* edit = dynamic_cast<ff::TEdit*>(to);
        ASSERT_NE(edit, nullptr);
        const int length = GetWindowTextLengthW(edit->Handle());
        ASSERT_GT(length, 1);
        EXPECT_EQ(SelectionOf(edit->Handle()), Sel(0, length)) << "whole text selected";
        ASSERT_FALSE(atEnter.empty());
        EXPECT_EQ(atEnter.back().first, edit);
        EXPECT_EQ(atEnter.back().second, Sel(0, length)) << "selected by the enter notification";
        break;
    }
    case Expect::kCaretMoved: {
        const int caret = c.input.vk == VK_LEFT || c.input.vk == VK_UP ? 2 : 4;
        EXPECT_EQ(SelectionOf(to->Handle()), Sel(caret, caret)) << "the caret moved one place from 3";
        break;
    }
    case Expect::kUnchanged: EXPECT_EQ(SelectionOf(to->Handle()), Sel(1, 1)); break;
    case Expect::kEnteredByMouse: {
        const Sel now = SelectionOf(to->Handle());
        EXPECT_EQ(now.first, now.second) << "a click selects nothing";
        if (c.from != Ctl::edt1) {
            ASSERT_EQ(atEnter.size(), 1u);
            EXPECT_EQ(atEnter[0].first, form->edt1);
            EXPECT_EQ(atEnter[0].second.first, atEnter[0].second.second)
                << "the enter notification of a click selects nothing";
        }
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(NavigationTable, NavigationOutcomeTest, testing::ValuesIn(OutcomeCases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------

// The three steps that txt2 lists, by mouse and keyboard, and what follows the box.
TEST_F(NavigationTest, ReproductionOfTxt2FromEndToEnd) {
    BoxWatcher boxes;
    RecordNotifications();

    // 1. clear the check box: the click gives it the focus and passes nothing on.
    Click(*form->ck1);
    EXPECT_FALSE(form->ck1->Checked());
    EXPECT_FALSE(form->edt2->Enabled());
    ExpectFocusOn(form->ck1);
    EXPECT_EQ(notifications, Moves({Ctl::edt1, Ctl::ck1}));

    // 2. set the focus into the first edit box.
    notifications.clear();
    Click(*form->edt1);
    ExpectFocusOn(form->edt1);
    EXPECT_EQ(notifications, Moves({Ctl::ck1, Ctl::edt1}));
    EXPECT_TRUE(boxes.Boxes().empty());

    // 3. TAB: ck1 takes the focus, passes it on to the disabled edt2, the window refuses.
    notifications.clear();
    SendKey(VK_TAB);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectErrorBox(boxes.Boxes()[0]);
    ExpectFocusOn(form->ck1);
    EXPECT_EQ(notifications, Moves({Ctl::edt1, Ctl::ck1}));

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
        EXPECT_EQ(notifications, Moves({Ctl::ck1, Ctl::edt1}));

        notifications.clear();
        SendKey(VK_TAB);
        PumpFor(200);
        ASSERT_EQ(boxes.Boxes().size(), round) << "a new box for this TAB";
        ExpectErrorBox(boxes.Boxes().back());
        ExpectFocusOn(form->ck1);
        EXPECT_EQ(notifications, Moves({Ctl::edt1, Ctl::ck1}));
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

    g_taken.clear();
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
    auto step = [&](WORD vk, unsigned mods, Ctl to, std::vector<std::wstring> expected) {
        SCOPED_TRACE(InputName(Input{Act::kKey, vk, mods}));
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
    step(VK_TAB, kShift, Ctl::edt2, Moves({Ctl::ck1, Ctl::edt2}));
    // TAB from edt2: txt1, txt2 (no tab stop) and edt1 passed over; ck1 forces the focus on.
    step(VK_TAB, kNone, Ctl::edt2, Moves({Ctl::edt2, Ctl::ck1, Ctl::edt2}));
    // Left from ck1: edt1 passed over, the search wraps to txt2 (arrows need no tab stop).
    ASSERT_NO_FATAL_FAILURE(focusCk1());
    step(VK_LEFT, kNone, Ctl::txt2, Moves({Ctl::ck1, Ctl::txt2}));
    // Right from txt2: wraps past edt1 to ck1, which forces the focus on to edt2.
    step(VK_RIGHT, kNone, Ctl::edt2, Moves({Ctl::txt2, Ctl::ck1, Ctl::edt2}));

    makeAble();
    ASSERT_TRUE(form->edt1->CanFocus());
    step(VK_TAB, kNone, Ctl::edt1, Moves({Ctl::edt2, Ctl::edt1}));
    ASSERT_NO_FATAL_FAILURE(focusCk1());
    step(VK_UP, kNone, Ctl::edt1, Moves({Ctl::ck1, Ctl::edt1}));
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
}  // namespace fftest
