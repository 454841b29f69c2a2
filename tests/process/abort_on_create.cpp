// Linked into ForceFocus_abort only: before the program's first step, the stored class name
// TStaticText creates nothing but raises EAbort, so the silent failure escapes the
// construction of Form2, outside the message loop.
#include "core/exceptions.h"
#include "framework/controls/static_text.h"
#include "framework/reader/class_registry.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    ff::RegisterStandardClasses();
    ff::RegisterComponentClass(ff::TStaticText::StaticClassName(), [](ff::TComponent*) -> ff::TComponent* {
        throw ff::EAbort(L"the static text declines to be made");
    });
    return true;
}();
}  // namespace
