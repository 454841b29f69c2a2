// Form2 with the means to work its linked check box from a test: further edit boxes, items
// added to a box's list, probes that count evaluations, and the focus read every way.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/controls/edit.h"
#include "framework/controls/linked_check_box.h"
#include "tests/support/evaluation_probe.h"
#include "tests/support/form_fixture.h"

namespace tests {

// Both the control's Enabled and its system window agree with `expected`.
testing::AssertionResult EnabledIs(ff::TWinControl* control, bool expected);

// The check state the box's system window shows (BST_CHECKED, ...).
WPARAM ButtonState(ff::TWinControl* box);

class LinkedCheckBoxTest : public Form2Test {
protected:
    ff::TJvCheckBox* ck1() const { return form->ck1; }
    ff::TEdit* edt2() const { return form->edt2; }
    ff::TJvLinkedControls& List() const { return form->ck1->LinkedControls(); }

    // A further edit box on the window, below the static texts, with its window.
    ff::TEdit* NewEdit(const std::wstring& name);

    // Records enter and exit of a control made by the test, in the same list as
    // RecordNotifications does for the window's own controls.
    void Track(ff::TWinControl* control);

    // A new item at the end of the box's list (ck1's by default); the options go first, so
    // the evaluation that giving the control runs already uses them.
    ff::TJvLinkedControl* Link(ff::TControl* control, ff::LinkOptions options, ff::TJvCheckBox* box = nullptr);

    // A probe linked with loLinkEnabled at the end of the box's list, its count at zero.
    EvaluationProbe* NewProbe(ff::TJvCheckBox* box = nullptr);

    // The focus is on `control` by the system's account, ActiveControl and FocusedControl.
    bool FocusIsAllOn(ff::TWinControl* control);
    std::wstring FocusDescription();

private:
    int editCount_ = 0;
};

// What a call raised as a failure of class E: its message and class name. Nothing is
// raised: `raised` stays false; a failure of another class passes on and fails the test.
struct Raised {
    bool raised = false;
    std::wstring message, className;
};
template <class E, class F>
Raised RaisedBy(F&& call) {
    try {
        call();
    } catch (const E& e) {
        return {true, e.Message(), e.ClassName()};
    }
    return {};
}

}  // namespace tests
