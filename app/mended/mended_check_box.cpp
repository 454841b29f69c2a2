#include "app/mended/mended_check_box.h"

#include "framework/controls/focus_trace.h"
#include "framework/reader/class_registry.h"

namespace ff {

void TMendedCheckBox::SetFocus() {
    TCustomCheckBox::SetFocus();
    TWinControl* target = ForceFocusTarget();
    if (!target) return;
    if (!target->CanFocus()) {
        trace::Line([&] { return trace::Name(this) + " keeps the focus: " + trace::Name(target) + " cannot take it"; });
        return;
    }
    trace::Line([&] { return trace::Name(this) + " passes the focus on to " + trace::Name(target); });
    target->SetFocus();
}

void RegisterMendedCheckBox() {
    // The standard classes go first, since they would otherwise take the name back when
    // the registry first fills itself.
    RegisterStandardClasses();
    RegisterComponentClass(TJvCheckBox::StaticClassName(),
                           [](TComponent* owner) -> TComponent* { return new TMendedCheckBox(owner); });
}

}  // namespace ff
