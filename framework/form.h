// A top-level window built from its stored description. It keeps the control that gets
// the keyboard focus whenever it is active, refuses to make a control active that cannot
// take focus, and runs the keyboard navigation between its controls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/win_control.h"

namespace ff {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly,
    poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter
};

class TForm;

// Binds a published field of a form class to the component of the same name.
struct FieldBinding {
    std::wstring name;
    std::function<bool(TComponent*)> assign;  // false when the component has the wrong class
    const wchar_t* expectedClass;
};
template <class T>
FieldBinding Field(const wchar_t* name, T*& field) {
    return FieldBinding{name, [&field](TComponent* c) {
                            field = dynamic_cast<T*>(c);
                            return field != nullptr;
                        },
                        T::StaticClassName()};
}

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;
    static const wchar_t* StaticClassName() { return L"TForm"; }
    const wchar_t* ClassName() const override { return L"TForm"; }
    static const PropertyTable& ClassProperties();
    const PropertyTable& Properties() const override { return ClassProperties(); }

    TWinControl* ActiveControl() const { return activeControl_; }
    // Refuses, before anything changes, a control that cannot take focus.
    void SetActiveControl(TWinControl* control);
    // The ordinary focus request for one of this window's controls.
    void FocusControl(TWinControl* control);
    // Focus bookkeeping, run when a control's window receives the system focus.
    bool SetFocusedControl(TWinControl* control);
    TWinControl* FocusedControl() const { return focusedControl_; }
    // Drops every reference to a control (or its children) that is leaving the window.
    void ForgetControl(TWinControl* control);

    bool Active() const { return active_; }
    void SetFocus() override;

    // The dialog-key handler: TAB, Shift+TAB and the arrow keys move the focus.
    bool DialogKey(WPARAM key);

    int ClientWidth();
    int ClientHeight();
    void SetClientSize(int width, int height);

    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    TPosition Position() const { return position_; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    int TextHeight() const { return textHeight_; }

    void RecreateWnd() override;
    void Show();
    void Close();
    virtual bool CloseQuery() { return true; }

protected:
    // Builds the window from the description stored under `className`: throws
    // EResNotFound when there is none, EParserError or EReadError when it is faulty.
    void ReadDescription(const std::wstring& className, const std::vector<FieldBinding>& fields);

    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void WndProc(TMessage& message) override;
    void VisibleChanged() override;

private:
    friend class FormReader;
    // Load-time scaling: the font follows the screen, the controls the measured text height.
    void ScaleAfterLoading();
    int MeasureTextHeight();
    void SetWindowFocus();
    // Keeps Left, Top, Width, Height and the client size in step with the window.
    void TakeBoundsFromWindow();
    // Shows the window in its window state.
    void ShowInState();

    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    unsigned focusChange_ = 0;  // counts focus changes, to notice nested ones
    bool active_ = false;
    TWindowState windowState_ = TWindowState::wsNormal;
    TPosition position_ = TPosition::poDefaultPosOnly;
    int clientWidth_ = 0, clientHeight_ = 0;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool scaled_ = true;
    bool oldCreateOrder_ = false;
    bool autoScroll_ = false;
};

}  // namespace ff
