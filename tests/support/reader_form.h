// A form that reads a stored description from text, as the program reads its resource,
// and what a whole window built from a description must hold.
#pragma once

#include <string>
#include <string_view>

#include "core/description/tree.h"
#include "framework/controls/edit.h"
#include "framework/controls/form.h"
#include "framework/controls/linked_check_box.h"
#include "framework/controls/static_text.h"

namespace tests {

// It reads TForm2 descriptions (its class name) into TForm2's fields, but its system
// window has a class of its own, so any window of it left behind can be found.
class TReaderForm : public ff::TForm {
public:
    // Parses `text` and reads it: throws what the parser or the reader throws.
    TReaderForm(ff::TComponent* owner, std::string_view text);
    const wchar_t* ClassName() const override { return L"TForm2"; }
    static constexpr const wchar_t* kWindowClass = L"FFTestReaderForm";

    ff::TJvCheckBox* ck1 = nullptr;
    ff::TEdit* edt1 = nullptr;
    ff::TEdit* edt2 = nullptr;
    ff::TStaticText* txt1 = nullptr;
    ff::TStaticText* txt2 = nullptr;

protected:
    void CreateParams(ff::TCreateParams& p) override;
};

// The program's own description: its TFORM2 resource, as text.
std::string StoredDescription();

// Every object of the description is a component of the form with its class, its parent
// and its own window under its parent's window, and there is nothing else. Empty when so,
// else what is wrong. The form's windows must have been created.
std::string WholeWindowProblem(TReaderForm& form, const ff::description::Object& root);

}  // namespace tests
