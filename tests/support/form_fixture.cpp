/*
 * Gives each test its own Form2 and takes it down afterwards. SetUp ends only once the window is
 * active and the system focus is in edt1, so a test's first key has a known target.
 */
#include "tests/support/form_fixture.h"

#include "framework/application/application.h"
#include "tests/support/pump.h"
#include "tests/support/test_application.h"

namespace tests {

void Form2Test::SetUp() {
    TestApplication::Get().ForgetMainForm();
    ff::Application->CreateForm(Form2);
    form = Form2;
    ASSERT_NE(form, nullptr);
    form->Show();
    ASSERT_TRUE(PumpUntil([this] { return form->Active() && FocusedByWindows() == form->edt1; }))
        << "the window did not come up with the focus in edt1";
}

// Both pointers are cleared after the free, so neither is left dangling between tests.
void Form2Test::TearDown() {
    ff::Free(form);
    Form2 = nullptr;
    form = nullptr;
    PumpFor(20);
}

// All handlers append to one list, which keeps the order across controls; notifications sent
// before this call are not in it.
void Form2Test::RecordNotifications() {
    for (ff::TWinControl* c : {static_cast<ff::TWinControl*>(form->edt1), static_cast<ff::TWinControl*>(form->ck1),
                               static_cast<ff::TWinControl*>(form->edt2), static_cast<ff::TWinControl*>(form->txt1),
                               static_cast<ff::TWinControl*>(form->txt2)}) {
        c->OnEnter = [this](ff::TComponent* s) { notifications.push_back(L"enter " + s->Name()); };
        c->OnExit = [this](ff::TComponent* s) { notifications.push_back(L"exit " + s->Name()); };
    }
}

ff::TWinControl* Form2Test::FocusedByWindows() { return ff::TWinControl::FindOwningControl(GetFocus()); }

}  // namespace tests
