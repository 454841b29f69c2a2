/*
 * Builds the form by binding five stored control names to their pointer fields, then reading the
 * resource looked up by the class name.
 */
#include "window/Unit2.h"

#include "framework/reader/form_reader.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(ff::TComponent* owner) : ff::TForm(owner) {
    ff::FormReader(*this,
                   {
                       ff::Field(L"ck1", ck1),
                       ff::Field(L"edt1", edt1),
                       ff::Field(L"edt2", edt2),
                       ff::Field(L"txt1", txt1),
                       ff::Field(L"txt2", txt2),
                   })
        .ReadFromResource(ClassName());
}
