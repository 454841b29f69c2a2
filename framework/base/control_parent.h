// What a control needs of the windowed control that holds it: a place in its list of
// controls, and itself as a control (whose font a child may follow). TWinControl is the one
// implementation; through this a control lives on its parent without depending on it.
#pragma once

namespace ff {

class TControl;
class TWinControl;

class TControlParent {
public:
    // The parent as the windowed control it is, and as a control.
    virtual TWinControl* AsWinControl() = 0;
    virtual TControl& AsControl() = 0;

protected:
    ~TControlParent() = default;
    // Takes `control` into the list of controls, or out of it; only TControl::SetParent and
    // a control's destruction ask.
    virtual void InsertControl(TControl* control) = 0;
    // Leaving never fails: a control leaves its parent while it is destroyed.
    virtual void RemoveControl(TControl* control) noexcept = 0;
    friend class TControl;
};

}  // namespace ff
