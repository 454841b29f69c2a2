// What a windowed control needs of the top-level window that hosts it. TForm is one; a
// control finds its host at the top of its parent chain (TWinControl::HostWindow) and knows
// nothing else of it.
#pragma once

#include <windows.h>

namespace ff {

class TWinControl;

class THostWindow {
public:
    // Focus gained: the control's window received the system focus. Runs the host's focus
    // bookkeeping (exit and enter notifications); false when the host takes no part (it is
    // being destroyed) or when a notification moved the focus on again, and the control
    // then keeps the message from its window.
    virtual bool SetFocusedControl(TWinControl* control) = 0;
    // Focus requested: the ordinary request that `control` take the focus. Throws
    // EInvalidOperation when the control cannot take it.
    virtual void FocusControl(TWinControl* control) = 0;
    // A dialog key that the focused control does not want (TAB, an arrow...); true when used.
    virtual bool DialogKey(WPARAM key) = 0;
    // Keyboard navigation began: the focus is shown from now on.
    virtual void ShowFocusCues() = 0;
    // Control leaving: `control`, with its children, leaves the window; every reference to
    // them is dropped.
    virtual void ForgetControl(TWinControl* control) noexcept = 0;

protected:
    ~THostWindow() = default;
};

}  // namespace ff
