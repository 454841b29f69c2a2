// The lab's window: a form that reads any description, whatever the class name at its
// root, with the same reader that fills the program's Form2.
#pragma once

#include <string>

#include "core/description/tree.h"
#include "framework/controls/form.h"

namespace ff::lab {

class TLabForm : public ff::TForm {
public:
    // Reads the description handed to Read (Application->CreateForm constructs it with
    // its owner alone): throws what the reader throws.
    explicit TLabForm(ff::TComponent* owner);
    // The class name is the one stored at the description's root, as a form class of
    // the program's own would have it.
    const wchar_t* ClassName() const override { return className_.c_str(); }

    // The description the next TLabForm made reads; it must outlive that construction.
    static void Read(const ff::description::Object& root) { next_ = &root; }

private:
    static const ff::description::Object* next_;
    std::wstring className_;
};

}  // namespace ff::lab
