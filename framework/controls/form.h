// A top-level window that hosts controls. It keeps the control that gets the keyboard focus
// whenever it is active, refuses to make a control active that cannot take focus, and runs
// the keyboard navigation between its controls. A stored description fills it through the
// form reader, which sits above it.
//
// The focus reaches a control by one of two paths, and only the first can fail:
// - Requested: a control's SetFocus (keyboard navigation calls it, and the linked check
//   box's forced focus) asks FocusControl, which sets ActiveControl and, on a window that
//   is not active, brings the window into focus (SetFocus). Setting ActiveControl refuses a
//   control that cannot take focus before anything changes: EInvalidOperation is raised,
//   and ActiveControl, the focused control and the system focus stay where they were.
// - Given directly (GiveFocusDirectly): the system's focus call on the control's window and
//   nothing more. It ends every accepted request, and it is all that happens on each
//   activation and when the window itself is given the focus (after a modal box, a restore).
//   No control's SetFocus runs there, so a focus given directly is never passed on.
// Either way the control's window then receives WM_SETFOCUS, and SetFocusedControl keeps
// ActiveControl and the focused control and sends the exit and enter notifications.
#pragma once

#include <array>

#include "framework/base/form_environment.h"
#include "framework/base/host_window.h"
#include "framework/controls/win_control.h"

namespace ff {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

class TForm : public TWinControl, public THostWindow {
public:
    FF_COMPONENT_CLASS(TForm)
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // What every form asks of the program around it; installs `environment` and returns
    // the one it replaces. The application object installs itself.
    static TFormEnvironment* SetEnvironment(TFormEnvironment* environment);

    TWinControl* ActiveControl() const { return activeControl_; }
    // Refuses, before anything changes, a control that cannot take focus.
    void SetActiveControl(TWinControl* control);
    TWinControl* FocusedControl() const { return focusedControl_; }

    // The host window of its controls.
    THostWindow* AsHostWindow() override { return this; }
    // The ordinary focus request for one of this window's controls.
    void FocusControl(TWinControl* control) override;
    // Focus bookkeeping, run when a control's window receives the system focus.
    bool SetFocusedControl(TWinControl* control) override;
    // The dialog-key handler: TAB, Shift+TAB and the arrow keys move the focus.
    bool DialogKey(WPARAM key) override;
    void ShowFocusCues() override;
    // Drops every reference to a control (or its children) that is leaving the window. A
    // control being freed leaves its parent first, so this serves its destruction too.
    void ForgetControl(TWinControl* control) noexcept override;

    bool Active() const { return active_; }
    // Brings the window into focus, unless it is active already: refused when it is hidden or
    // disabled; otherwise the focus is given directly to ActiveControl, or to the window.
    void SetFocus() override;

    int ClientWidth();
    int ClientHeight();
    void SetClientSize(int width, int height);

    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    TPosition Position() const { return position_; }
    int PixelsPerInch() const { return pixelsPerInch_; }

    // The end of loading scales the form: the font follows the screen, the controls the
    // measured text height.
    void Loaded() override;
    // A form stored as visible is shown here, whole, not when its Visible is read.
    void DescriptionLoaded() override;
    void RecreateWnd() override;
    void Show();
    void Close();
    virtual bool CloseQuery() { return true; }

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void WndProc(TMessage& message) override;
    void VisibleChanged() override;

private:
    void ScaleAfterLoading();
    // A stored Width or Height is the outer size; the later of it and the client size wins.
    // Each keeps where it was stored, for a size that scaling carries too far.
    void ReadWidth(int width, const ReadContext::Place& place);
    void ReadHeight(int height, const ReadContext::Place& place);
    void ReadClientWidth(int width, const ReadContext::Place& place);
    void ReadClientHeight(int height, const ReadContext::Place& place);
    void ReadPixelsPerInch(int dpi, const ReadContext::Place& place);
    void ReadTextHeight(int height, const ReadContext::Place& place);
    void ReadFontHeight(int height, const ReadContext::Place& place);
    // Where a failure of the scaling itself is refused: the stored TextHeight, else the
    // form's font height, else PixelsPerInch.
    const ReadContext::Place& ScalePlace() const;
    // poDefault and poDefaultSizeOnly leave the size to the system.
    bool SystemChoosesSize() const;
    // Where a window of this outer size is centred on the screen (or the desktop).
    POINT CentredPlace(int width, int height) const;
    // Moves the window to the centre its Position asks for, once its size is known.
    void PlaceInPosition();
    int MeasureTextHeight();
    // The direct path: the system focus to `control`'s window (this window's own, for the
    // form itself), by the system's call alone.
    void GiveFocusDirectly(TWinControl& control);
    // The focus on activation, and on the window itself receiving it.
    void HandleActivate(TMessage& message);
    void HandleSetFocus(TMessage& message);
    void HandleClose(TMessage& message);
    void EraseBackground(TMessage& message);
    void HandleWindowPosChanged(TMessage& message);
    // Keeps WindowState in step with a size the system reports.
    void TakeWindowState(TMessage& message);
    // For the focus trace: why the refusal test turns `control` down.
    std::string WhyNotFocusable(const TWinControl* control) const;
    // Keeps Left, Top, Width, Height and the client size in step with the window.
    void TakeBoundsFromWindow();
    // Shows the window in its window state.
    void ShowInState();

    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    bool* currentChange_ = nullptr;  // marked when a nested focus change supersedes it
    bool active_ = false;
    TWindowState windowState_ = TWindowState::wsNormal;
    TPosition position_ = TPosition::poDefaultPosOnly;
    int clientWidth_ = 0, clientHeight_ = 0;
    bool widthIsOuter_ = false, heightIsOuter_ = false;
    std::array<ReadContext::Place, 2> clientPlaces_;  // width, height
    std::array<ReadContext::Place, 3> scalePlaces_;   // TextHeight, Font.Height, PixelsPerInch
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool scaled_ = true;
};

}  // namespace ff
