#include "framework/controls/custom_check_box.h"

#include <uxtheme.h>

#include "framework/base/properties.h"
#include "framework/controls/focus_trace.h"

namespace ff {

const PropertyTable& TCustomCheckBox::ClassProperties() {
    static const PropertyTable table = PropertyTable(&TWinControl::ClassProperties())
                                           .Enumeration(L"State", Effect::kCheckState, &TCustomCheckBox::SetState,
                                                        {L"cbUnchecked", L"cbChecked", L"cbGrayed"})
                                           .Boolean(L"Checked", Effect::kCheckState, &TCustomCheckBox::SetChecked)
                                           .Boolean(L"AllowGrayed", Effect::kToggle, &TCustomCheckBox::SetAllowGrayed)
                                           .String(L"Caption", Effect::kText, &TCustomCheckBox::SetText);
    return table;
}

TCustomCheckBox::TCustomCheckBox(TComponent* owner)
    : TWinControl(owner, {.width = 97, .height = 17, .color = clBtnFace, .parentColor = true, .tabStop = true}) {}

namespace {
// The check state the button shows for `state`.
WPARAM ButtonStateOf(TCheckBoxState state) {
    switch (state) {
    case TCheckBoxState::cbChecked: return BST_CHECKED;
    case TCheckBoxState::cbGrayed: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
    }
}
}  // namespace

void TCustomCheckBox::SetState(TCheckBoxState state) {
    if (state == state_) return;
    state_ = state;
    if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, ButtonStateOf(state_), 0);
    Click();
}

void TCustomCheckBox::Toggle() {
    switch (state_) {
    case TCheckBoxState::cbUnchecked:
        SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    }
}

void TCustomCheckBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.baseClassName = L"BUTTON";
    // The button never changes its own state: the control decides and tells it.
    p.style |= BS_3STATE | BS_LEFT | BS_VCENTER;
}

void TCustomCheckBox::HandleCreated() {
    TWinControl::HandleCreated();
    // A new window starts cleared: hand it the current state.
    SendMessageW(Handle(), BM_SETCHECK, ButtonStateOf(state_), 0);
    unthemed_ = false;  // and themed
    ChooseTheme();
}

void TCustomCheckBox::FontChanged() {
    TWinControl::FontChanged();
    if (HandleAllocated()) ChooseTheme();
}

void TCustomCheckBox::ChooseTheme() {
    const bool ownColour = Font().Color() != clWindowText;
    if (ownColour == unthemed_) return;
    // A name that matches no theme class leaves the window without a theme: it is drawn
    // classic; null names give the theme back. A blank rather than an empty name: Wine takes
    // an empty one only the first time a window is given it. Where no visual style is active
    // nothing changes.
    if (ownColour)
        SetWindowTheme(Handle(), L" ", L" ");
    else
        SetWindowTheme(Handle(), nullptr, nullptr);
    unthemed_ = ownColour;
}

void TCustomCheckBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The press takes the focus straight from the system, never through SetFocus, so
        // nothing is passed on; a press that leaves the box without focus is dropped.
        if (!Focused()) {
            trace::Line([&] { return trace::Name(this) + " pressed: takes the system focus directly, no SetFocus"; });
            ::SetFocus(Handle());
            if (!Focused()) return;
        }
        break;
    case CN_COMMAND:
        if (HIWORD(m.WParam) == BN_CLICKED) {
            trace::Line([&] { return trace::Name(this) + " clicked: toggles"; });
            Toggle();
            m.Result = 0;
            return;
        }
        break;
    default: break;
    }
    TWinControl::WndProc(m);
}

}  // namespace ff
