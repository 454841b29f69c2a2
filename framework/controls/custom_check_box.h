// A check box over the system button: it keeps its own state and shows it through the
// button, and toggles when the button reports a click.
#pragma once

#include "framework/controls/win_control.h"

namespace ff {

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TWinControl {
public:
    FF_COMPONENT_CLASS(TCustomCheckBox)
    explicit TCustomCheckBox(TComponent* owner);

    TCheckBoxState State() const { return state_; }
    // Stores the state, hands it to the window, then runs the click notification.
    void SetState(TCheckBoxState state);
    bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }

    // The answer to a click: the next state in the order unchecked, checked (or grayed).
    virtual void Toggle();

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void FontChanged() override;
    void WndProc(TMessage& message) override;

private:
    // A themed button (common controls 6, which the program's manifest asks for) draws its
    // caption in the theme's colour and ignores the one its parent's WM_CTLCOLORSTATIC sets.
    // So while the font has a colour of its own the box is drawn without the theme, as a
    // classic button, which honours it; with the system's colour it keeps the theme.
    void ChooseTheme();

    TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
    bool allowGrayed_ = false;
    bool unthemed_ = false;  // the window was told to draw without the theme
};

}  // namespace ff
