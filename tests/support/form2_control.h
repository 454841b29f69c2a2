// Form2's five controls by place, as the tests name them: the window's own, and those of a
// window read from a variant of its description (the reader's form), which hold the same
// fields.
#pragma once

#include <array>

namespace ff {
class TWinControl;
}

namespace tests {

// In tab order.
enum class Control { edt1, ck1, edt2, txt1, txt2 };
inline constexpr std::array<Control, 5> kAllControls = {Control::edt1, Control::ck1, Control::edt2, Control::txt1,
                                                        Control::txt2};

// "edt1", ...: the control's stored name.
const char* NameOf(Control control);

// The control in `control`'s place on `form` (TForm2, or the reader's form).
template <class Form>
ff::TWinControl* ControlOf(Form& form, Control control) {
    switch (control) {
    case Control::edt1: return form.edt1;
    case Control::ck1: return form.ck1;
    case Control::edt2: return form.edt2;
    case Control::txt1: return form.txt1;
    case Control::txt2: return form.txt2;
    }
    return nullptr;
}

}  // namespace tests
