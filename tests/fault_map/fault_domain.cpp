/*
 * Lists the configurations to be played and turns them into text. DescriptionOf writes the window
 * a configuration stands for, and Key writes the name under which its cells are stored and found
 * again. Both take the option names from Joined and the state names from NameOf, so a name changed
 * here alters the description and the stored keys together. Nothing is kept between calls: the
 * same configuration gives the same text each time.
 */
#include "tests/fault_map/fault_domain.h"

#include <iterator>
#include <string_view>

#include "core/rules/link_rule.h"

namespace tests::fault_map {

// Gives 32 x 3 x 2 x 2 = 384 entries, with true before false for both flags. The position is
// options x 12 + state x 4, plus 2 when disabled and 1 when hidden: options 19, cbChecked, enabled
// and hidden stands at 228 + 4 + 0 + 1 = 233.
std::vector<Configuration> Configurations(BoxClass boxClass) {
    std::vector<Configuration> all;
    for (unsigned options = 0; options < kOptionSubsets; ++options)
        for (CheckState state : {CheckState::Unchecked, CheckState::Checked, CheckState::Grayed})
            for (bool enabled : {true, false})
                for (bool visible : {true, false}) all.push_back({boxClass, options, state, enabled, visible});
    return all;
}

// These names go into messages; unlike the state names they are part of neither Key nor the
// description.
const char* NameOf(Input input) {
    switch (input) {
    case Input::Tab: return "TAB";
    case Input::ShiftTab: return "Shift+TAB";
    case Input::Left: return "Left";
    case Input::Up: return "Up";
    case Input::Right: return "Right";
    case Input::Down: return "Down";
    case Input::ClickCheckBox: return "click";
    }
    return "?";
}

// These must stay the exact value names of the State property, because DescriptionOf writes them
// into the text the reader parses.
const char* NameOf(CheckState state) {
    switch (state) {
    case CheckState::Unchecked: return "cbUnchecked";
    case CheckState::Checked: return "cbChecked";
    case CheckState::Grayed: return "cbGrayed";
    }
    return "?";
}

const char* NameOf(BoxClass boxClass) { return boxClass == BoxClass::Library ? "TJvCheckBox" : "TMendedCheckBox"; }

// The letters are stored in the cells and also written out as literals in the legend of CellsText
// and in the counts of PageText, so they have to change together. '0', '?' and '-' already have
// other meanings in an outcome.
char PlaceLetter(Place place) {
    switch (place) {
    case Place::edt1: return 'a';
    case Place::ck1: return 'c';
    case Place::edt2: return 't';
    case Place::txt1: return '1';
    case Place::txt2: return '2';
    }
    return '?';
}

namespace {
// The names of the options in the set, in stored order, joined by `separator`.
std::string Joined(unsigned options, const char* separator) {
    // Bit n selects name n: options 17 is 1 + 16, so bits 0 and 4 are set and two names are
    // joined. Bits beyond the end of the name table are ignored, and an empty set gives an empty
    // string.
    std::string out;
    for (unsigned bit = 0; bit < std::size(ff::rules::kLinkOptionNames); ++bit)
        if (options & (1u << bit)) {
            if (!out.empty()) out += separator;
            const std::wstring_view name = ff::rules::kLinkOptionNames[bit];
            out.append(name.begin(), name.end());  // the names are ASCII
        }
    return out;
}
}  // namespace

std::string OptionsName(unsigned options) {
    // An empty set gets a word of its own, so that the options field of a key is never blank.
    const std::string out = Joined(options, "+");
    return out.empty() ? "none" : out;
}

// The box class is left out on purpose of the text: both classes get the same description. ck1 is
// written before edt1 and links to edt2, which follows it, so the tab order comes from the
// TabOrder values and not from the order of the objects.
std::string DescriptionOf(const Configuration& c) {
    const std::string set = Joined(c.options, ", ");
    // Form2's layout and tab order, with the link, the state and the target's own
    // Enabled and Visible of this configuration.
    return "object Form2: TForm2\n"
           "  Left = 0\n  Top = 0\n  Caption = 'Fault map'\n  ClientHeight = 290\n  ClientWidth = 538\n"
           "  Font.Height = -11\n  Font.Name = 'Tahoma'\n"
           "  object ck1: TJvCheckBox\n"
           "    Left = 32\n    Top = 72\n    Width = 127\n    Height = 17\n    Caption = 'linked check box'\n"
           "    State = " +
           std::string(NameOf(c.state)) +
           "\n    TabOrder = 1\n"
           "    LinkedControls = <\n      item\n        Control = edt2\n        Options = [" +
           set +
           "]\n      end>\n"
           "  end\n"
           "  object edt1: TEdit\n    Left = 32\n    Top = 32\n    Width = 121\n    Height = 21\n"
           "    TabOrder = 0\n    Text = 'editbox'\n  end\n"
           "  object edt2: TEdit\n    Left = 72\n    Top = 95\n    Width = 121\n    Height = 21\n"
           "    Enabled = " +
           (c.targetEnabled ? "True" : "False") + "\n    Visible = " + (c.targetVisible ? "True" : "False") +
           "\n    TabOrder = 2\n    Text = 'target'\n  end\n"
           "  object txt1: TStaticText\n    Left = 233\n    Top = 8\n    Width = 297\n    Height = 137\n"
           "    AutoSize = False\n    Caption = 'txt1'\n    TabOrder = 3\n  end\n"
           "  object txt2: TStaticText\n    Left = 8\n    Top = 168\n    Width = 522\n    Height = 97\n"
           "    AutoSize = False\n    Caption = 'txt2'\n    TabOrder = 4\n  end\n"
           "end\n";
}

// RowsOf looks the stored cells up by this exact text, so any change of wording or spacing makes
// cells written earlier impossible to find. The key contains spaces itself, which is why ReadCells
// splits a line at its last space.
std::string Key(const Configuration& c) {
    return std::string(NameOf(c.boxClass)) + " " + OptionsName(c.options) + " " + NameOf(c.state) +
           " Enabled=" + (c.targetEnabled ? "True" : "False") + " Visible=" + (c.targetVisible ? "True" : "False");
}

}  // namespace tests::fault_map
