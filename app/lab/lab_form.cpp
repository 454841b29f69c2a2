#include "app/lab/lab_form.h"

#include "core/exceptions.h"
#include "framework/reader/form_reader.h"

namespace ff::lab {

const ff::description::Object* TLabForm::next_ = nullptr;

TLabForm::TLabForm(ff::TComponent* owner) : ff::TForm(owner) {
    if (!next_) throw ff::EReadError(L"No description to read");
    className_ = next_->className;
    ff::FormReader(*this, {}).Read(*next_);
}

}  // namespace ff::lab
