// The linked check box: it keeps the enabled state of its linked controls in step with its
// own checked and enabled states, and passes a focus request on to a linked control.
#pragma once

#include <memory>

#include "framework/controls/custom_check_box.h"
#include "framework/controls/linked_controls.h"

namespace ff {

class TJvCheckBox : public TCustomCheckBox {
public:
    FF_COMPONENT_CLASS(TJvCheckBox)
    explicit TJvCheckBox(TComponent* owner);
    ~TJvCheckBox() override;

    TJvLinkedControls& LinkedControls() { return *linkedControls_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool v) { hotTrack_ = v; }
    TFont& HotTrackFont() { return hotTrackFont_; }

    // Evaluates every link item; a request made while one runs is dropped.
    void CheckLinkedControls();
    // Takes the focus by the ordinary operation, then asks the first force-focus target
    // to take it, untested and uncaught.
    void SetFocus() override;
    // The control a focus request is passed on to: the first item with loForceFocus whose
    // control is windowed; none when there is no such item.
    TWinControl* ForceFocusTarget() const;
    void Toggle() override;
    void Loaded() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void EnabledChanged() override;
    void WndProc(TMessage& message) override;

private:
    // The size follows the caption, the font and the check mark.
    void AdjustSize() override;

    std::unique_ptr<TJvLinkedControls> linkedControls_;
    bool checkingLinks_ = false;
    bool readOnly_ = false;
    bool hotTrack_ = false;
    TFont hotTrackFont_;
};

}  // namespace ff
