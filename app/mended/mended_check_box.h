// The mended program's check box: the linked check box with one change, it passes a focus
// request on only to a linked control that can take the focus. Everything else, the links
// above all, stays as the library's check box has it.
#pragma once

#include "framework/controls/linked_check_box.h"

namespace ff {

class TMendedCheckBox : public TJvCheckBox {
public:
    explicit TMendedCheckBox(TComponent* owner) : TJvCheckBox(owner) {}

    // Takes the focus by the ordinary operation, then passes it on to the force-focus
    // target only when that target can take it; otherwise the focus stays here.
    void SetFocus() override;
};

// Registers the mended class under the stored class name TJvCheckBox, so that every
// description read afterwards creates it where the library's check box is named. The
// mended program does so before its first step; the lab does so on request.
void RegisterMendedCheckBox();

}  // namespace ff
