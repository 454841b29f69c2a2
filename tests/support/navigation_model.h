// An executable statement of what Form2 does with each key and click: the outcomes of
// keyboard navigation and of the two clicks, written down as a table of rows, with no
// call into the framework. A test plays the same inputs into the real window and compares
// every step with what this model predicts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "harness/form2/form2_facts.h"
#include "tests/support/form2_control.h"

namespace tests::model {

enum class Input {
    Tab,
    ShiftTab,
    Left,
    Right,
    Up,
    Down,
    CtrlTab,
    AltTab,
    AltLeft,
    AltRight,
    AltUp,
    AltDown,
    ClickCk1,
    ClickEdt1,
};
inline constexpr Input kAllInputs[] = {
    Input::Tab,    Input::ShiftTab, Input::Left,     Input::Right, Input::Up,      Input::Down,     Input::CtrlTab,
    Input::AltTab, Input::AltLeft,  Input::AltRight, Input::AltUp, Input::AltDown, Input::ClickCk1, Input::ClickEdt1,
};

// What decides an outcome: whether ck1 is checked (so edt2 is enabled) and where the
// focus is. The window starts checked with the focus in edt1.
struct State {
    bool checked = true;
    Control focus = Control::edt1;
    bool operator==(const State&) const = default;
};

struct Outcome {
    State after;
    std::vector<std::wstring> notifications;  // "exit edt1", "enter ck1", ... in order sent
    bool refusalBox = false;                  // the error box of the refused focus request
};

// The error box's text.
using harness::form2::kRefusalBoxText;

// The outcome of `input` in `state`; none when the table has no row for that pair, which
// is so only for states the window never reaches (edt2 focused while ck1 is cleared, a
// static text focused while it is checked).
std::optional<Outcome> Predict(const State& state, Input input);

// The exit and enter notifications of the focus going along `path` from its first control,
// in the order they are sent: "exit a", "enter b", "exit b", "enter c", ... A step to the
// control that already has the focus sends nothing.
std::vector<std::wstring> FocusMoves(std::initializer_list<Control> path);

// How a row of the outcomes table is named when a test reports which rows it exercised.
std::string RowName(const State& state, Input input);

const char* NameOf(Input input);
std::string Describe(const State& state);  // "ck1 checked, focus on edt1"

// A reproducible random sequence of inputs: the same seed gives the same sequence on
// every build (the generator and the draw are fixed here, not left to the library).
std::vector<Input> RandomInputs(std::uint64_t seed, std::size_t count);

}  // namespace tests::model
