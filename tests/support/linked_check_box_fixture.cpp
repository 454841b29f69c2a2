/*
 * Adds edit boxes, linked items and probes to the running Form2, and reads enabled state and focus
 * from the framework and the system side by side. A test makes a control, passes it to Link, works
 * the check box, then checks the result with EnabledIs or FocusIsAllOn. New edits record into the
 * same notification list as the form's own controls.
 */
#include "tests/support/linked_check_box_fixture.h"

namespace tests {

testing::AssertionResult EnabledIs(ff::TWinControl* control, bool expected) {
    const bool flag = control->Enabled();
    const bool window = IsWindowEnabled(control->Handle()) != FALSE;
    // Agreement between the two is not enough: both must equal the expected value.
    if (flag == expected && window == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << control->Name() << ": Enabled " << flag << ", window enabled " << window
                                       << ", expected " << expected;
}

WPARAM ButtonState(ff::TWinControl* box) { return static_cast<WPARAM>(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0)); }

ff::TEdit* LinkedCheckBoxTest::NewEdit(const std::wstring& name) {
    auto* edit = new ff::TEdit(form);
    edit->SetName(name);
    // Eight columns, 60 apart and 56 wide: the first edit is at 8, the eighth at 428, and the
    // ninth is back at 8, over the first.
    edit->SetBounds(8 + 60 * (editCount_++ % 8), 268, 56, 21);
    edit->SetParent(form);
    EXPECT_TRUE(edit->HandleAllocated());
    Track(edit);
    return edit;
}

void LinkedCheckBoxTest::Track(ff::TWinControl* control) {
    control->OnEnter = [this](ff::TComponent* s) { notifications.push_back(L"enter " + s->Name()); };
    control->OnExit = [this](ff::TComponent* s) { notifications.push_back(L"exit " + s->Name()); };
}

ff::TJvLinkedControl* LinkedCheckBoxTest::Link(ff::TControl* control, ff::LinkOptions options, ff::TJvCheckBox* box) {
    ff::TJvLinkedControl* item = (box ? box : form->ck1)->LinkedControls().Add();
    item->SetOptions(options);
    // With a null control the item is still added and keeps its options, but links nothing.
    if (control) item->SetControl(control);
    return item;
}

EvaluationProbe* LinkedCheckBoxTest::NewProbe(ff::TJvCheckBox* box) {
    auto* probe = new EvaluationProbe(form);
    Link(probe, ff::loLinkEnabled, box);
    // Linking can itself evaluate the probe, so the count is cleared after it.
    probe->evaluations = 0;
    return probe;
}

bool LinkedCheckBoxTest::FocusIsAllOn(ff::TWinControl* control) {
    return FocusedByWindows() == control && form->ActiveControl() == control && form->FocusedControl() == control;
}

std::wstring LinkedCheckBoxTest::FocusDescription() {
    auto name = [](ff::TComponent* c) { return c ? c->Name() : std::wstring(L"(none)"); };
    return L"system focus " + name(FocusedByWindows()) + L", ActiveControl " + name(form->ActiveControl()) +
           L", FocusedControl " + name(form->FocusedControl());
}

}  // namespace tests
