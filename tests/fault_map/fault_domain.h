// The whole domain of one linked check box and its target: every configuration the link
// can be given and every input that can move the focus, and how an outcome is written.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/support/form2_control.h"

namespace tests::fault_map {

// Link options as stored bits, in the order the description names them.
enum Option : unsigned { kLinkChecked = 1, kLinkEnabled = 2, kInvertChecked = 4, kInvertEnabled = 8, kForceFocus = 16 };
inline constexpr unsigned kOptionSubsets = 32;

enum class CheckState { Unchecked, Checked, Grayed };
enum class BoxClass { Library, Mended };  // TJvCheckBox, TMendedCheckBox

// The five controls of the window, in tab order; the target is edt2.
using Place = Control;
inline constexpr auto& kPlaces = kAllControls;

enum class Input { Tab, ShiftTab, Left, Up, Right, Down, ClickCheckBox };
inline constexpr std::array<Input, 7> kInputs = {Input::Tab,   Input::ShiftTab, Input::Left,         Input::Up,
                                                 Input::Right, Input::Down,     Input::ClickCheckBox};

struct Configuration {
    BoxClass boxClass = BoxClass::Library;
    unsigned options = 0;
    CheckState state = CheckState::Unchecked;
    bool targetEnabled = true;  // the target's own stored Enabled
    bool targetVisible = true;  // and Visible
    bool operator==(const Configuration&) const = default;
};

// What became of one input: where the focus ended and what box appeared.
struct Outcome {
    char focus = '?';  // a Place letter (PlaceLetter), '0' for none, '?' when the accounts disagree
    char box = '.';    // '.' none, '!' the refused request's error box, 'x' any other box
    bool operator==(const Outcome&) const = default;
};
inline constexpr Outcome kNotAStart{'-', '-'};  // the start control cannot take the focus
inline constexpr Outcome kSkipped{' ', ' '};    // not played

// Every configuration of one class, in a fixed order: options, then state, Enabled, Visible.
std::vector<Configuration> Configurations(BoxClass boxClass);
inline constexpr std::size_t kCellsPerConfiguration = kPlaces.size() * kInputs.size();
// The cell index of (start, input) within a configuration's row.
inline std::size_t CellIndex(std::size_t start, std::size_t input) { return start * kInputs.size() + input; }

const char* NameOf(Input input);
const char* NameOf(CheckState state);
const char* NameOf(BoxClass boxClass);
char PlaceLetter(Place place);
// "loLinkChecked+loForceFocus", "none" for the empty set.
std::string OptionsName(unsigned options);
// The description text of the window in this configuration.
std::string DescriptionOf(const Configuration& configuration);
// One line of the committed map: the configuration, then two characters per cell.
std::string Key(const Configuration& configuration);

}  // namespace tests::fault_map
