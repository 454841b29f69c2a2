// The outcomes table of keyboard navigation and the two clicks, played on the real Form2:
// every state the window reaches, every input the navigation model (navigation_model.h)
// knows, and inputs with modifiers that must act as the plain ones do. The model says where
// the focus ends, the exit and enter notifications and whether the error box comes; each
// case reaches its start state and plays its input as real input (SendInput) through the
// application's own loop, and reads the focus three ways (the system's, ActiveControl and
// the focused control), the notifications in the order they were sent, the selection of
// an edit box that was entered, and the error box as the user saw it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/controls/linked_check_box.h"
#include "tests/support/box_watcher.h"
#include "tests/support/input.h"
#include "tests/support/model_stroke.h"
#include "tests/support/navigation_fixture.h"
#include "tests/support/navigation_model.h"
#include "tests/support/pump.h"
#include "tests/support/taken_keys.h"

namespace tests {
namespace {

using model::Input;
using model::State;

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
    State start;
    Stroke stroke;
    bool predicted;  // the model has a row for the start state and input
    model::Outcome expected;
    Expect selection;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The edit box the focus ends on was entered by the keyboard, kept the key, or was clicked.
Expect SelectionAfter(Input input, const Stroke& stroke, const model::Outcome& outcome) {
    if (input == Input::ClickEdt1) return Expect::kEnteredByMouse;
    if (outcome.after.focus != Control::edt1 && outcome.after.focus != Control::edt2) return Expect::kNothing;
    if (!outcome.notifications.empty()) return Expect::kWholeText;
    const bool arrow = stroke.vk == VK_LEFT || stroke.vk == VK_RIGHT || stroke.vk == VK_UP || stroke.vk == VK_DOWN;
    return arrow && stroke.modifiers == kNone ? Expect::kCaretMoved : Expect::kUnchanged;
}

// `input` in `start`, played with `extra` modifiers held besides its own, which must not
// change what the model says it does.
Case MakeCase(const State& start, Input input, unsigned extra = kNone) {
    Stroke stroke = StrokeOf(input);
    stroke.modifiers |= extra;
    const std::optional<model::Outcome> outcome = model::Predict(start, input);
    const model::Outcome expected = outcome.value_or(model::Outcome{start, {}, false});
    return {std::string(start.checked ? "checked" : "cleared") + "_" + NameOf(start.focus) + "_" + StrokeName(stroke),
            start,
            stroke,
            outcome.has_value(),
            expected,
            SelectionAfter(input, stroke, expected)};
}

std::vector<Case> OutcomeCases() {
    // The seven states the window reaches from its start.
    const State states[] = {{true, Control::edt1},  {true, Control::ck1},  {true, Control::edt2},
                            {false, Control::edt1}, {false, Control::ck1}, {false, Control::txt1},
                            {false, Control::txt2}};
    std::vector<Case> cases;
    for (const State& start : states) {
        for (Input input : model::kAllInputs) cases.push_back(MakeCase(start, input));
        // Shift does not change what Ctrl+TAB and Alt+TAB do: nothing.
        cases.push_back(MakeCase(start, Input::CtrlTab, kShift));
        cases.push_back(MakeCase(start, Input::AltTab, kShift));
    }
    // Shift and Ctrl do not change what an arrow key does.
    cases.push_back(MakeCase({true, Control::ck1}, Input::Right, kShift));
    cases.push_back(MakeCase({true, Control::ck1}, Input::Down, kCtrl));
    cases.push_back(MakeCase({false, Control::ck1}, Input::Left, kShift));
    cases.push_back(MakeCase({false, Control::ck1}, Input::Up, kCtrl));
    cases.push_back(MakeCase({false, Control::txt1}, Input::Down, kCtrl | kShift));
    return cases;
}

class NavigationOutcomeTest : public NavigationTest, public testing::WithParamInterface<Case> {
protected:
    // From now on, the selection of each edit box at the moment its enter notification is
    // sent (after AutoSelect, which runs before the event), in atEnter.
    void RecordSelectionsAtEnter() {
        for (ff::TEdit* e : {form->edt1, form->edt2}) {
            auto record = e->OnEnter;
            e->OnEnter = [this, record, e](ff::TComponent* s) {
                record(s);
                atEnter.emplace_back(e, SelectionOf(e->Handle()));
            };
        }
    }

    // A selection that neither a whole-text selection nor a click would leave behind; the
    // caret in the middle of the focused edit box when the case's arrow key is to move it.
    void SelectBeforeTheInput(const Case& c) {
        Select(form->edt1->Handle(), 1, 1);
        Select(form->edt2->Handle(), 1, 1);
        if (c.selection == Expect::kCaretMoved) Select(C(c.start.focus)->Handle(), 3, 3);
    }

    void Play(const Stroke& stroke) {
        switch (stroke.kind) {
        case Stroke::Kind::kKey: SendKey(stroke.vk, stroke.modifiers); break;
        case Stroke::Kind::kClickCk1: Click(*form->ck1); break;
        case Stroke::Kind::kClickEdt1: Click(*form->edt1); break;
        }
    }

    // A key reached the program through its loop, for the control that had the focus.
    void ExpectTheKeyTaken(const Case& c, const TakenKeys& taken) {
        if (c.stroke.kind != Stroke::Kind::kKey) return;
        const UINT down = c.stroke.modifiers & kAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        EXPECT_TRUE(taken.Has(C(c.start.focus)->Handle(), down, c.stroke.vk)) << "the key did not reach the window";
    }

    // The focus, the notifications and the check state the model says.
    void ExpectTheEndState(const Case& c) {
        ExpectFocusOn(C(c.expected.after.focus));
        EXPECT_EQ(notifications, c.expected.notifications);
        EXPECT_EQ(form->ck1->Checked(), c.expected.after.checked);
        EXPECT_EQ(form->edt2->Enabled(), c.expected.after.checked);
    }

    // The mended program's check box passes the focus on only to a control that can take
    // it: where the faulty one shows the box, the mended one stays on ck1 without one.
    static void PrintTheMendedRow(const Case& c) {
        std::printf("[ mended  ] %s: focus on %s, no box (the faulty program shows the box)\n", c.name.c_str(),
                    NameOf(c.expected.after.focus));
    }

    // The error box and its report where the faulty program shows it, and no box elsewhere.
    void ExpectTheBoxes(const Case& c, const BoxWatcher& boxes, bool mended) {
        if (c.expected.refusalBox && !mended) {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << "exactly one error box";
            ExpectErrorBox(boxes.Boxes()[0]);
            // Reported by the window-message guard of the control that received the key.
            EXPECT_EQ(reported, std::vector<ff::TComponent*>{C(c.start.focus)});
        } else {
            for (const BoxSeen& box : boxes.Boxes())
                ADD_FAILURE() << "unexpected box " << testing::PrintToString(box.text);
            EXPECT_TRUE(reported.empty());
        }
    }

    // The selection of the edit box the focus ended on, now and at its enter notification.
    void ExpectTheSelection(const Case& c) {
        ff::TWinControl* to = C(c.expected.after.focus);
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
            const int caret = c.stroke.vk == VK_LEFT || c.stroke.vk == VK_UP ? 2 : 4;
            EXPECT_EQ(SelectionOf(to->Handle()), Sel(caret, caret)) << "the caret moved one place from 3";
            break;
        }
        case Expect::kUnchanged: EXPECT_EQ(SelectionOf(to->Handle()), Sel(1, 1)); break;
        case Expect::kEnteredByMouse: {
            const Sel now = SelectionOf(to->Handle());
            EXPECT_EQ(now.first, now.second) << "a click selects nothing";
            if (c.start.focus != Control::edt1) {
                ASSERT_EQ(atEnter.size(), 1u);
                EXPECT_EQ(atEnter[0].first, form->edt1);
                EXPECT_EQ(atEnter[0].second.first, atEnter[0].second.second)
                    << "the enter notification of a click selects nothing";
            }
            break;
        }
        }
    }

    std::vector<std::pair<ff::TEdit*, Sel>> atEnter;
};

TEST_P(NavigationOutcomeTest, Row) {
    const Case& c = GetParam();
    ASSERT_TRUE(c.predicted) << "the navigation model has no row for this state and input";
    BoxWatcher boxes;
    RecordNotifications();
    ASSERT_NO_FATAL_FAILURE(Reach(c.start.checked, c.start.focus));
    ASSERT_TRUE(boxes.Boxes().empty()) << "no box while reaching the start state";
    RecordSelectionsAtEnter();
    SelectBeforeTheInput(c);

    notifications.clear();
    TakenKeys taken;
    ASSERT_NE(taken.hook, nullptr);
    Play(c.stroke);
    PumpFor(c.expected.refusalBox ? 200 : 50);  // time for anything that would follow, a second box above all

    ExpectTheKeyTaken(c, taken);
    ExpectTheEndState(c);
    const bool mended = typeid(*form->ck1) != typeid(ff::TJvCheckBox);
    ASSERT_EQ(mended, std::getenv("FF_EXPECT_MENDED") != nullptr) << "the check box in ck1's place";
    if (mended && c.expected.refusalBox) PrintTheMendedRow(c);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBoxes(c, boxes, mended));
    ExpectTheSelection(c);
}

INSTANTIATE_TEST_SUITE_P(NavigationTable, NavigationOutcomeTest, testing::ValuesIn(OutcomeCases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tests
