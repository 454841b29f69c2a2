// The keys a window's controls may leave to the window: which control answer keeps each one
// for the control, and what the window does with the ones it gets. A key-down goes first to
// the control it is for (TWinControl::KeyDownOffered); unless the control's WM_GETDLGCODE
// answer has the key's bit, the host window's dialog-key handler (TForm::DialogKey) gets
// it, and a navigation key moves the focus.
#pragma once

#include <windows.h>

namespace ff {

enum class KeyDirection {
    kNone,      // the key moves nothing
    kByShift,   // forward, backward with Shift held
    kForward,   // to the next control
    kBackward,  // to the previous control
};

struct DialogKeyRule {
    WPARAM key;
    // The WM_GETDLGCODE bit with which a control keeps the key for itself.
    UINT keptBy;
    // Whether the window moves the focus with the key when the control leaves it.
    bool navigates;
    KeyDirection direction;
    // Over the tab stops of the whole window in tab order; otherwise among every control of
    // the focused control's own parent, tab stop or not.
    bool checksTabStop;
    // Whether the key still moves the focus while Ctrl is held.
    bool withCtrl;
};

// With Alt held no key moves the focus, whatever the table says.
// clang-format off
inline constexpr DialogKeyRule kDialogKeys[] = {
    // key        kept by            navigates  direction                tab stops  with Ctrl
    {VK_TAB,     DLGC_WANTTAB,      true,      KeyDirection::kByShift,  true,      false},
    {VK_LEFT,    DLGC_WANTARROWS,   true,      KeyDirection::kBackward, false,     true},
    {VK_UP,      DLGC_WANTARROWS,   true,      KeyDirection::kBackward, false,     true},
    {VK_RIGHT,   DLGC_WANTARROWS,   true,      KeyDirection::kForward,  false,     true},
    {VK_DOWN,    DLGC_WANTARROWS,   true,      KeyDirection::kForward,  false,     true},
    // Offered to the window, which does nothing with them: a form here has no default or
    // cancel button.
    {VK_RETURN,  DLGC_WANTALLKEYS,  false,     KeyDirection::kNone,     false,     false},
    {VK_ESCAPE,  DLGC_WANTALLKEYS,  false,     KeyDirection::kNone,     false,     false},
    {VK_CANCEL,  DLGC_WANTALLKEYS,  false,     KeyDirection::kNone,     false,     false},
    {VK_EXECUTE, DLGC_WANTALLKEYS,  false,     KeyDirection::kNone,     false,     false},
};
// clang-format on

// The rule of `key`, or none: every other key stays with the control it is for.
constexpr const DialogKeyRule* FindDialogKey(WPARAM key) {
    for (const DialogKeyRule& rule : kDialogKeys)
        if (rule.key == key) return &rule;
    return nullptr;
}

}  // namespace ff
