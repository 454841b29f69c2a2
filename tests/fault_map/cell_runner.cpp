/*
 * Builds a live window for one configuration and records what the wanted inputs do to it.
 * PlayCells registers the check box class, makes the form from DescriptionOf, then for each wanted
 * cell sets the check state and focus, lets Play send the input, and reads the result through
 * FocusNow and the BoxWatcher. The cells share one form, so what one input leaves behind has to be
 * undone before the next. A start state that cannot be reached or an input that is not taken
 * throws; a start control that is hidden or disabled is an ordinary outcome.
 */
#include "tests/fault_map/cell_runner.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "app/mended/mended_check_box.h"
#include "framework/application/application.h"
#include "framework/reader/class_registry.h"
#include "harness/form2/form2_facts.h"
#include "tests/support/box_watcher.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"
#include "tests/support/reader_form.h"

namespace tests::fault_map {

namespace {

// Gives '0' for no control and '?' for a control that is none of the known places, so a focus that
// lands somewhere unexpected still shows in the outcome.
char LetterOf(TReaderForm& form, ff::TWinControl* control) {
    if (!control) return '0';
    for (Place p : kPlaces)
        if (ControlOf(form, p) == control) return PlaceLetter(p);
    return '?';
}

ff::TCheckBoxState StateOf(CheckState s) {
    switch (s) {
    case CheckState::Unchecked: return ff::TCheckBoxState::cbUnchecked;
    case CheckState::Checked: return ff::TCheckBoxState::cbChecked;
    case CheckState::Grayed: return ff::TCheckBoxState::cbGrayed;
    }
    // Reached only by a value that is none of the three enumerators.
    return ff::TCheckBoxState::cbUnchecked;
}

void Play(TReaderForm& form, Input input) {
    bool taken = true;
    switch (input) {
    case Input::Tab: taken = SendKey(VK_TAB); break;
    case Input::ShiftTab: taken = SendKey(VK_TAB, kShift); break;
    case Input::Left: taken = SendKey(VK_LEFT); break;
    case Input::Up: taken = SendKey(VK_UP); break;
    case Input::Right: taken = SendKey(VK_RIGHT); break;
    case Input::Down: taken = SendKey(VK_DOWN); break;
    case Input::ClickCheckBox: taken = Click(*form.ck1); break;
    }
    // Without this throw, an input that never arrived would be recorded as one that moved nothing.
    if (!taken) throw std::runtime_error(std::string("the loop did not take the input ") + NameOf(input));
}

// The focus by every account the navigation tests read: the system's, the window's
// active control and its focused control; '?' when they disagree.
char FocusNow(TReaderForm& form) {
    ff::TWinControl* bySystem = ff::TWinControl::FindOwningControl(GetFocus());
    if (form.ActiveControl() != bySystem || form.FocusedControl() != bySystem) return '?';
    return LetterOf(form, bySystem);
}

// Frees the form on every way out of PlayCells, its throws included. It must not be copied: both
// copies would free the same form.
struct FormDeleter {
    TReaderForm* form;
    ~FormDeleter() { ff::Free(form); }
};

}  // namespace

// The description says TJvCheckBox for both classes, so the registration has to come before the
// form is built: it alone decides which class ck1 gets.
std::vector<Outcome> PlayCells(const Configuration& c, const std::function<bool(std::size_t)>& wanted) {
    // The class the description's TJvCheckBox makes, as each program registers it.
    if (c.boxClass == BoxClass::Mended)
        ff::RegisterMendedCheckBox();
    else
        ff::RegisterComponentClass<ff::TJvCheckBox>();

    // Filled beforehand so that cells refused by `wanted` keep kSkipped. The vector never changes
    // size afterwards, so the reference `out` stays valid.
    std::vector<Outcome> outcomes(kCellsPerConfiguration, kSkipped);
    FormDeleter owned{new TReaderForm(ff::Application, DescriptionOf(c))};
    TReaderForm& form = *owned.form;
    form.Show();
    SetForegroundWindow(form.Handle());
    if (!PumpUntil([&] { return form.Active(); }, 5000)) throw std::runtime_error("the window did not become active");

    BoxWatcher boxes;
    for (std::size_t s = 0; s < kPlaces.size(); ++s) {
        for (std::size_t i = 0; i < kInputs.size(); ++i) {
            if (!wanted(CellIndex(s, i))) continue;
            Outcome& out = outcomes[CellIndex(s, i)];
            // The start state: the stored check state (a click may have changed it), and
            // the focus put straight on the start control, as a click would, with nothing
            // passed on.
            form.ck1->SetState(StateOf(c.state));
            SettleInput();
            ff::TWinControl* start = ControlOf(form, kPlaces[s]);
            // Tested after the check state is set, since the link can disable edt2 according to
            // that state.
            if (!IsWindowVisible(start->Handle()) || !IsWindowEnabled(start->Handle())) {
                out = kNotAStart;
                continue;
            }
            // An earlier cell may have left another window active. The result of the wait is not
            // tested here; if the focus then fails to reach the start control, the check below
            // throws.
            if (GetActiveWindow() != form.Handle()) {
                SetForegroundWindow(form.Handle());
                PumpUntil([&] { return form.Active(); }, 2000);
            }
            ::SetFocus(start->Handle());
            SettleInput();
            if (GetFocus() != start->Handle() || FocusNow(form) != PlaceLetter(kPlaces[s]))
                throw std::runtime_error(Key(c) + ": the focus could not be put on " + NameOf(kPlaces[s]));

            // Cleared last, so that boxes noted while the start state was being made are not put
            // down to this input.
            boxes.Clear();
            Play(form, kInputs[i]);
            if (!boxes.Boxes().empty()) {
                // After the box the window is activated again and gives the focus back.
                PumpUntil([&] { return form.Active() && GetFocus() != nullptr; }, 2000);
                PumpFor(30);
            }
            out.focus = FocusNow(form);
            // One box with the refusal text gives '!'. One box with another text, or two boxes
            // whatever their texts, give 'x', because '!' needs a count of exactly 1.
            out.box = '.';
            for (const BoxSeen& box : boxes.Boxes())
                out.box = (out.box == '.' && boxes.Boxes().size() == 1 && box.text == harness::form2::kRefusalBoxText)
                              ? '!'
                              : 'x';
        }
    }
    return outcomes;
}

}  // namespace tests::fault_map
