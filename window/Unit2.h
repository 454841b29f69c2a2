// The demonstration window: two edit boxes, a check box that forces the focus on to the
// second one, and two static texts that explain the steps. Everything about it is in its
// stored description, Unit2.form.
#pragma once

#include "framework/controls/edit.h"
#include "framework/controls/form.h"
#include "framework/controls/linked_check_box.h"
#include "framework/controls/static_text.h"

class TForm2 : public ff::TForm {
public:
    explicit TForm2(ff::TComponent* owner);
    FF_CLASS_NAME(TForm2)

    ff::TJvCheckBox* ck1 = nullptr;
    ff::TEdit* edt1 = nullptr;
    ff::TEdit* edt2 = nullptr;
    ff::TStaticText* txt1 = nullptr;
    ff::TStaticText* txt2 = nullptr;
};

extern TForm2* Form2;
