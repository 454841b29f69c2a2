// A control with its own system window: it can hold the keyboard focus, takes part in tab
// order, and handles every message of its window inside a guard that hands failures to
// the application's report.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "framework/base/color_brush.h"
#include "framework/base/control_parent.h"
#include "framework/controls/control.h"

namespace ff {

struct TCreateParams {
    std::wstring className;                  // window class registered for this control class
    const wchar_t* baseClassName = nullptr;  // system class it builds on (EDIT, BUTTON...)
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;
    UINT classStyle = CS_DBLCLKS;
    HBRUSH background = nullptr;
    // The class's icon (a class of the framework's own, not a system one): a window with no
    // icon of its own shows it in its title bar and taskbar button.
    HICON icon = nullptr;
};

class THostWindow;

class TWinControl : public TControl, public TControlParent {
public:
    FF_COMPONENT_CLASS(TWinControl)
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // The system keeps a window class name as an atom, of at most 255 characters; the
    // window of a control is of the class its ClassName names.
    static constexpr std::size_t kMaxClassNameLength = 255;

    std::wstring GetText() const override;

    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded() { Handle(); }
    // Creates this control's window and those of all its windowed children.
    void CreateAllHandles();
    // Destroys the system window, with its children's, and creates them again from the
    // control's current state (after a change that only a new window can show).
    virtual void RecreateWnd();

    // The top-level window the control lies on, found at the top of its parent chain, or
    // none (the control is not on a window yet, or on one that hosts no controls).
    THostWindow* HostWindow() const;
    // This control as a host window; only a top-level window is one.
    virtual THostWindow* AsHostWindow() { return nullptr; }

    TWinControl* AsWinControl() override { return this; }
    TControl& AsControl() override { return *this; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }
    bool ContainsControl(const TControl* control) const;

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    // Puts the windowed children at the tab positions their description asked for.
    void FixupTabOrders();
    // Windowed controls in tab order, each followed by its own list (depth first).
    void GetTabOrderList(std::vector<TWinControl*>& list) const;

    bool CanFocus() const;
    bool Focused() const;
    // The control's own focus operation; navigation always calls the most derived one.
    virtual void SetFocus();

    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    // Enter and exit notifications, sent by the form's focus bookkeeping.
    virtual void DoEnter();
    virtual void DoExit();
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // The control whose window is `wnd`, or none.
    static TWinControl* FromHandle(HWND wnd);
    // The control that owns `wnd`: its own, or the nearest up the native parent chain.
    static TWinControl* FindOwningControl(HWND wnd);

protected:
    TWinControl(TComponent* owner, const TControlDefaults& defaults);

    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    // Runs once the system window exists, before anything else is sent to it by the framework.
    virtual void HandleCreated();
    void DestroyHandle() noexcept;
    // Takes the text each window of this control and its children shows as the control's
    // own, before the windows go.
    void KeepWindowTexts();

    virtual void WndProc(TMessage& message);
    void DefaultHandler(TMessage& message);
    LRESULT Perform(UINT msg, WPARAM w, LPARAM l);

    void EnabledChanged() override;
    void VisibleChanged() override;
    void BoundsChanged() override;
    // Scales the control and, with it, every control it holds.
    void ChangeScale(int m, int d) override;
    void FontChanged() override;
    void ColorChanged() override;
    void TextChanged() override;

    void InsertControl(TControl* control) override;
    void RemoveControl(TControl* control) noexcept override;

    // Key intake: the loop offers a key-down here before translating it.
    void KeyDownOffered(TMessage& message);

    // The brush of the control's colour, or null when none could be made.
    HBRUSH BackgroundBrush() { return brush_.For(Color()); }

private:
    // Answers a reflected WM_CTLCOLOR* (its device context in WParam) with the control's
    // colours: text in the font's colour on the control's colour, and the brush of that
    // colour. A result of 0 leaves the look to the system.
    void AnswerControlColor(TMessage& message);
    static LRESULT CALLBACK WindowProcedure(HWND wnd, UINT msg, WPARAM w, LPARAM l);
    void AttachHandle(HWND wnd) noexcept;
    void DetachHandle() noexcept;
    // The table of the controls that have a window, by handle (FromHandle).
    static TWinControl* ListedFor(HWND wnd) noexcept;
    void ListWindow() noexcept;
    void UnlistWindow() noexcept;
    // A WM_CTLCOLOR* from a child window: the child's control answers it, or the system.
    void ReflectControlColor(TMessage& message);

    // The control's window. The way back, from a window to its control, is the process's
    // table of controls with a window (FromHandle), linked through the controls themselves.
    HWND handle_ = nullptr;
    TWinControl* nextListed_ = nullptr;
    TWinControl* previousListed_ = nullptr;
    WNDPROC defaultProc_ = nullptr;
    std::vector<TControl*> controls_;    // all children, in insertion order
    std::vector<TWinControl*> tabList_;  // windowed children in tab order
    bool tabStop_ = false;
    int storedTabOrder_ = -1;  // asked for while loading; applied by FixupTabOrders
    bool creatingHandle_ = false;
    TColorBrush brush_;
};

}  // namespace ff
