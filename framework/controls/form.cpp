#include "framework/controls/form.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "core/rules/scaling.h"
#include "framework/base/auto_reset.h"
#include "framework/base/dialog_keys.h"
#include "framework/base/measuring_surface.h"
#include "framework/base/properties.h"
#include "framework/base/screen.h"
#include "framework/controls/focus_trace.h"

namespace ff {

namespace {
const wchar_t kCannotFocus[] = L"Cannot focus a disabled or invisible window";
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;

TFormEnvironment* g_environment = nullptr;
}  // namespace

const PropertyTable& TForm::ClassProperties() {
    static const PropertyTable table =
        PropertyTable(&TWinControl::ClassProperties())
            .String(L"Caption", Effect::kText, &TForm::SetText)
            .PlacedInteger(L"ClientWidth", Effect::kClientSize, &TForm::ReadClientWidth, kSize)
            .PlacedInteger(L"ClientHeight", Effect::kClientSize, &TForm::ReadClientHeight, kSize)
            .PlacedInteger(L"Width", Effect::kClientSize, &TForm::ReadWidth, kSize)
            .PlacedInteger(L"Height", Effect::kClientSize, &TForm::ReadHeight, kSize)
            // Only a form that creates its controls in code would differ by the order of its
            // creation events; a form here is built from its description alone.
            .Ignored(L"OldCreateOrder", AsBoolean)
            .PlacedInteger(L"PixelsPerInch", Effect::kScaling, &TForm::ReadPixelsPerInch,
                           AtLeast{1, L"dots per inch must be positive"})
            .PlacedInteger(L"TextHeight", Effect::kScaling, &TForm::ReadTextHeight,
                           AtLeast{1, L"the text height must be positive"})
            // The form's own font height, read as every control's is, and kept with its place:
            // the scaling it leads to is judged at the end of loading.
            .PlacedInteger(L"Font.Height", Effect::kFont, &TForm::ReadFontHeight, kFontHeight)
            .Boolean(L"Scaled", Effect::kScaling, &TForm::scaled_)
            // Scroll bars would only show for controls placed beyond the client area, which the
            // description's controls never are.
            .Ignored(L"AutoScroll", AsBoolean)
            // A form is a top-level window: it has no parent whose font or colour it could
            // follow and is in no parent's tab order.
            .Ignored(L"ParentFont", AsBoolean)
            .Ignored(L"ParentColor", AsBoolean)
            .Ignored(L"TabOrder", AsInteger)
            .Ignored(L"TabStop", AsBoolean)
            // Read in CreateParams and, once the size is known, in PlaceInPosition; poDesigned
            // once the window has been shown (VisibleChanged).
            .Enumeration(L"Position", Effect::kPlacement, &TForm::position_,
                         {L"poDesigned", L"poDefault", L"poDefaultPosOnly", L"poDefaultSizeOnly", L"poScreenCenter",
                          L"poDesktopCenter", L"poMainFormCenter", L"poOwnerFormCenter"})
            .Enumeration(L"WindowState", Effect::kWindowState, &TForm::windowState_,
                         {L"wsNormal", L"wsMinimized", L"wsMaximized"})
            .Reference(L"ActiveControl", Effect::kFirstFocus, &TForm::SetActiveControl,
                       L"the active control must be a windowed control");
    return table;
}

TFormEnvironment* TForm::SetEnvironment(TFormEnvironment* environment) {
    return std::exchange(g_environment, environment);
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    SetVisible(false);
    SetColor(clBtnFace);
    Font().Assign(DefaultWindowFont());
}

TForm::~TForm() {
    BeforeDestruction();
    // The system destroys the child windows with the window, in one call; destroyed one
    // by one, each visible child would first be hidden and its place repainted.
    DestroyHandle();
    DestroyComponents();
}

void TForm::CreateParams(TCreateParams& p) {
    p.className = ClassName();
    p.style = kFormStyle;
    if (!Enabled()) p.style |= WS_DISABLED;
    p.exStyle = 0;
    p.classStyle = CS_DBLCLKS;
    // No class brush: each form paints its background in its own Color (WM_ERASEBKGND).
    p.background = nullptr;
    p.parent = nullptr;
    // The window has no icon of its own: its class's, the application's, is the one its
    // title bar and taskbar button show. Given to each window (WM_SETICON), it would be
    // converted for the screen anew at every window made.
    p.icon = g_environment ? g_environment->Icon() : nullptr;
    if (g_environment) g_environment->PlaceWindow(*this, p);
    RECT r{0, 0, clientWidth_, clientHeight_};
    AdjustWindowRectEx(&r, p.style, FALSE, p.exStyle);
    p.width = r.right - r.left;
    p.height = r.bottom - r.top;
    p.x = Left();
    p.y = Top();
    switch (position_) {
    case TPosition::poDesigned: break;
    case TPosition::poDefault:
        p.x = p.y = CW_USEDEFAULT;
        p.width = p.height = CW_USEDEFAULT;
        break;
    case TPosition::poDefaultPosOnly: p.x = p.y = CW_USEDEFAULT; break;
    case TPosition::poDefaultSizeOnly: p.width = p.height = CW_USEDEFAULT; break;
    default: {
        const POINT centre = CentredPlace(p.width, p.height);
        p.x = centre.x;
        p.y = centre.y;
    }
    }
}

bool TForm::SystemChoosesSize() const {
    return position_ == TPosition::poDefault || position_ == TPosition::poDefaultSizeOnly;
}

POINT TForm::CentredPlace(int width, int height) const {
    // The main window has no owner form and the application no other: centred on its main
    // form or its owner form, it is centred on the screen. Too large to fit, it keeps its
    // top-left corner on the screen, where its caption bar can still be reached.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (position_ == TPosition::poDesktopCenter) {
        area.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        area.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        area.right = area.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        area.bottom = area.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }
    return {std::max<LONG>(area.left, area.left + (area.right - area.left - width) / 2),
            std::max<LONG>(area.top, area.top + (area.bottom - area.top - height) / 2)};
}

void TForm::PlaceInPosition() {
    if (position_ <= TPosition::poDefaultSizeOnly) return;
    RECT w{};
    if (!GetWindowRect(Handle(), &w)) return;
    const POINT centre = CentredPlace(w.right - w.left, w.bottom - w.top);
    if (centre.x != w.left || centre.y != w.top)
        SetWindowPos(Handle(), nullptr, centre.x, centre.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::HandleCreated() {
    TWinControl::HandleCreated();
    // The system may have chosen the place (CW_USEDEFAULT): remember where it put it.
    TakeBoundsFromWindow();
}

void TForm::TakeBoundsFromWindow() {
    HWND wnd = Handle();
    // Minimized or maximized, the window is not where it will be restored to.
    if (IsIconic(wnd) || IsZoomed(wnd)) return;
    RECT w{}, c{};
    if (!GetWindowRect(wnd, &w) || !GetClientRect(wnd, &c)) return;
    TakeBounds(w.left, w.top, w.right - w.left, w.bottom - w.top);
    clientWidth_ = c.right - c.left;
    clientHeight_ = c.bottom - c.top;
}

void TForm::RecreateWnd() {
    if (!HandleAllocated()) return;
    TWinControl::RecreateWnd();
    if (Visible()) ShowInState();
}

int TForm::ClientWidth() {
    if (!HandleAllocated()) return clientWidth_;
    RECT r;
    GetClientRect(Handle(), &r);
    return r.right - r.left;
}

int TForm::ClientHeight() {
    if (!HandleAllocated()) return clientHeight_;
    RECT r;
    GetClientRect(Handle(), &r);
    return r.bottom - r.top;
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    if (!HandleAllocated()) return;
    RECT wr, cr;
    GetWindowRect(Handle(), &wr);
    GetClientRect(Handle(), &cr);
    // The window is usually created at the size asked for: then there is nothing to do,
    // and a move would still cost the whole round of sizing messages.
    if (cr.right - cr.left == width && cr.bottom - cr.top == height) return;
    const int frameW = (wr.right - wr.left) - (cr.right - cr.left);
    const int frameH = (wr.bottom - wr.top) - (cr.bottom - cr.top);
    SetWindowPos(Handle(), nullptr, 0, 0, width + frameW, height + frameH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (!HandleAllocated() || !Visible()) return;
    ShowWindow(Handle(), state == TWindowState::wsMaximized   ? SW_SHOWMAXIMIZED
                         : state == TWindowState::wsMinimized ? SW_SHOWMINIMIZED
                                                              : SW_SHOWNORMAL);
}

int TForm::MeasureTextHeight() {
    // The controls are scaled by this height: a failed measurement is the caller's failure,
    // never a height of 0 that leaves them unscaled.
    HDC dc = MeasuringSurface();
    if (!dc) throw EOutOfResources(L"Cannot measure the text of " + Name() + L": out of system resources");
    SelectedObject font(dc, Font().Handle());
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, L"0", 1, &size))
        throw EOutOfResources(L"Cannot measure the text of " + Name() + L": out of system resources");
    return size.cy;
}

void TForm::Loaded() {
    // Scaled while still loading, before any object's own end of loading runs.
    ScaleAfterLoading();
    TWinControl::Loaded();
    // A stored active control was taken untested while the description was read, when the
    // controls it depends on did not exist yet. Now every reference is resolved and every
    // link has been evaluated: one that cannot take the focus (hidden, disabled, or in such
    // a container) is dropped, and the first activation chooses as if none were stored,
    // rather than give the focus to a window the user cannot see or the system refuses.
    if (activeControl_ && !activeControl_->CanFocus()) {
        trace::Line([&] { return trace::StoredActiveControlDropped(activeControl_, WhyNotFocusable(activeControl_)); });
        activeControl_ = nullptr;
    }
}

void TForm::ReadWidth(int width, const ReadContext::Place& place) {
    SetWidth(width);
    widthIsOuter_ = true;
    clientPlaces_[0] = place;
}

void TForm::ReadHeight(int height, const ReadContext::Place& place) {
    SetHeight(height);
    heightIsOuter_ = true;
    clientPlaces_[1] = place;
}

void TForm::ReadClientWidth(int width, const ReadContext::Place& place) {
    clientWidth_ = width;
    widthIsOuter_ = false;
    clientPlaces_[0] = place;
}

void TForm::ReadClientHeight(int height, const ReadContext::Place& place) {
    clientHeight_ = height;
    heightIsOuter_ = false;
    clientPlaces_[1] = place;
}

void TForm::ReadPixelsPerInch(int dpi, const ReadContext::Place& place) {
    pixelsPerInch_ = dpi;
    scalePlaces_[2] = place;
}

void TForm::ReadTextHeight(int height, const ReadContext::Place& place) {
    textHeight_ = height;
    scalePlaces_[0] = place;
}

void TForm::ReadFontHeight(int height, const ReadContext::Place& place) {
    Font().SetHeight(height);
    scalePlaces_[1] = place;
}

const ReadContext::Place& TForm::ScalePlace() const {
    for (const ReadContext::Place& place : scalePlaces_)
        if (place.line) return place;
    return scalePlaces_.back();
}

namespace {
// Every control under `parent`, checked before any of them is scaled.
void CheckScaledControls(const TWinControl& parent, int m, int d, const ReadContext::Place& unstored) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* control = parent.Controls(i);
        control->CheckScaledBounds(m, d, unstored);
        if (const auto* container = dynamic_cast<const TWinControl*>(control))
            CheckScaledControls(*container, m, d, unstored);
    }
}

int ScaledClientSize(int size, int m, int d, const ReadContext::Place& place, const wchar_t* what) {
    const int scaled = rules::MulDiv(size, m, d);
    if (scaled < kSize.minimum || scaled > kSize.maximum)
        ReadContext::FailAt(place, L"scaled by the measured text height " + std::to_wstring(m) + L" to " +
                                       std::to_wstring(d) + L", the client " + what + L" becomes " +
                                       std::to_wstring(scaled) + L"; " + kSize.failure);
    return scaled;
}
}  // namespace

void TForm::ScaleAfterLoading() {
    // An outer size stored last gives the client size inside the form's frame.
    if (widthIsOuter_ || heightIsOuter_) {
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, kFormStyle, FALSE, 0);
        if (widthIsOuter_) clientWidth_ = std::max<int>(0, Width() - (frame.right - frame.left));
        if (heightIsOuter_) clientHeight_ = std::max<int>(0, Height() - (frame.bottom - frame.top));
        widthIsOuter_ = heightIsOuter_ = false;
    }
    const int screenDpi = ScreenPixelsPerInch();
    if (scaled_ && screenDpi != pixelsPerInch_ && !Font().SameAs(DefaultWindowFont())) {
        const int height = rules::MulDiv(Font().Height(), screenDpi, pixelsPerInch_);
        if (height < kFontHeight.minimum || height > kFontHeight.maximum)
            ReadContext::FailAt(scalePlaces_[2].line   ? scalePlaces_[2]
                                : scalePlaces_[1].line ? scalePlaces_[1]
                                                       : ScalePlace(),
                                L"scaled from " + std::to_wstring(pixelsPerInch_) + L" to " +
                                    std::to_wstring(screenDpi) + L" dots per inch, the font height becomes " +
                                    std::to_wstring(height) + L"; " + kFontHeight.failure);
        Font().SetHeight(height);
    }

    // The stored size is scaled, not the one the system gives the new window: it keeps a
    // window within the screen's reach.
    int width = clientWidth_, height = clientHeight_;
    HandleNeeded();
    const int measured = MeasureTextHeight();
    // A size the system chose is its own, never scaled nor replaced.
    const bool ownSize = !SystemChoosesSize();
    if (scaled_ && measured != textHeight_ && measured > 0) {
        // Nothing moves before every bound is known to stay inside the system's coordinates.
        CheckScaledControls(*this, measured, textHeight_, ScalePlace());
        if (ownSize) {
            width = ScaledClientSize(width, measured, textHeight_,
                                     clientPlaces_[0].line ? clientPlaces_[0] : ScalePlace(), L"width");
            height = ScaledClientSize(height, measured, textHeight_,
                                      clientPlaces_[1].line ? clientPlaces_[1] : ScalePlace(), L"height");
        }
        for (int i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(measured, textHeight_);
    }
    if (ownSize) SetClientSize(width, height);
    PlaceInPosition();
}

void TForm::DescriptionLoaded() {
    if (Visible()) VisibleChanged();
}

void TForm::VisibleChanged() {
    // While it is read the form has no controls yet: shown now, it would stay half-built.
    if (IsLoading()) return;
    if (!Visible()) {
        if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
        return;
    }
    CreateAllHandles();
    ShowInState();
    // Once shown, the window keeps its place and size if its system window is ever
    // re-created: the place was chosen once, by the system or by the position.
    position_ = TPosition::poDesigned;
}

void TForm::ShowInState() {
    if (windowState_ == TWindowState::wsMinimized) {
        ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        ShowWindow(Handle(), windowState_ == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
}

void TForm::Show() {
    SetVisible(true);
    if (windowState_ != TWindowState::wsMinimized) SetForegroundWindow(Handle());
}

void TForm::Close() {
    if (!CloseQuery()) return;
    // The close action is to hide, but closing the main window ends the program instead.
    if (g_environment && g_environment->EndProgramOnClose(*this)) return;
    SetVisible(false);
}

std::string TForm::WhyNotFocusable(const TWinControl* control) const {
    if (control == this) return "it is the window itself";
    if (control->HostWindow() != this) return "it lies on another window";
    for (const TControl* c = control; c && c != this; c = c->Parent()) {
        if (!c->Visible()) return trace::Name(c) + " is invisible";
        if (!c->Enabled()) return trace::Name(c) + " is disabled";
    }
    return "it cannot take focus";
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) {
        trace::Line([&] { return "ActiveControl is " + trace::Name(control) + " already: nothing to do"; });
        return;
    }
    if (control && (control == this || control->HostWindow() != this || (!IsLoading() && !control->CanFocus()))) {
        trace::Line([&] { return trace::ActiveControlRefused(control, WhyNotFocusable(control), kCannotFocus); });
        throw EInvalidOperation(kCannotFocus);
    }
    trace::Line([&] { return "ActiveControl := " + trace::Name(control) + " accepted"; });
    activeControl_ = control;
    if (active_ && control) GiveFocusDirectly(*control);
}

void TForm::FocusControl(TWinControl* control) {
    const bool wasActive = active_;
    SetActiveControl(control);
    if (!wasActive) SetFocus();
}

void TForm::SetFocus() {
    if (active_) return;
    if (!Visible() || !Enabled()) throw EInvalidOperation(kCannotFocus);
    GiveFocusDirectly(activeControl_ ? *activeControl_ : *this);
}

void TForm::GiveFocusDirectly(TWinControl& control) { ::SetFocus(control.Handle()); }

bool TForm::SetFocusedControl(TWinControl* control) {
    if (IsDestroying() || !control) return false;
    activeControl_ = control == this ? nullptr : control;
    // An exit or enter handler may move the focus again; the nested change then owns the
    // bookkeeping, marks this one superseded, and this one stops where it is. Its window
    // has already lost the focus again, so it must not get the default handling of a
    // focus gained (a caret, a focus rectangle) either: false says so.
    bool superseded = false;
    if (currentChange_) *currentChange_ = true;
    const AutoReset<bool*> change(currentChange_, &superseded);

    // Exit each control from the focused one up to the first that holds the new one.
    TWinControl* level = focusedControl_ ? focusedControl_ : this;
    while (level != this && !level->ContainsControl(control)) {
        TWinControl* up = level->Parent() ? level->Parent() : this;
        focusedControl_ = up;
        trace::Line([&] { return "exit " + trace::Name(level); });
        level->DoExit();
        if (superseded) return false;
        level = up;
    }
    // Then enter each level from there down to the new control, which comes last. Each is
    // found by walking up from the new control, not kept in a list: the bookkeeping
    // allocates nothing, so it cannot stop half-way for want of memory.
    while (level != control) {
        TWinControl* next = control;
        while (next->Parent() && next->Parent() != level) next = next->Parent();
        focusedControl_ = next;
        trace::Line([&] { return "enter " + trace::Name(next); });
        next->DoEnter();
        if (superseded) return false;
        level = next;
    }
    focusedControl_ = control;
    return true;
}

void TForm::ForgetControl(TWinControl* control) noexcept {
    if (activeControl_ && control->ContainsControl(activeControl_)) activeControl_ = nullptr;
    if (focusedControl_ && control->ContainsControl(focusedControl_)) focusedControl_ = nullptr;
}

void TForm::ShowFocusCues() {
    if (HandleAllocated()) SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool TForm::DialogKey(WPARAM key) {
    const DialogKeyRule* rule = FindDialogKey(key);
    // Alt, Ctrl and Shift as they were when this key came, read in one call: each key's
    // state read on its own is a request to the system of its own. States that cannot be
    // read stay as they start, no key held.
    BYTE keys[256] = {};
    if (rule && rule->navigates) GetKeyboardState(keys);
    auto held = [&keys](int vk) { return (keys[vk] & 0x80) != 0; };
    // With Alt held, no key moves the focus.
    const bool moves = rule && rule->navigates && !held(VK_MENU) && (rule->withCtrl || !held(VK_CONTROL)) &&
                       (rule->checksTabStop || activeControl_);
    if (!moves) {
        trace::Line([&] { return "dialog key " + trace::KeyName(static_cast<unsigned>(key)) + ": not navigation"; });
        return false;
    }
    const bool forward =
        rule->direction == KeyDirection::kByShift ? !held(VK_SHIFT) : rule->direction == KeyDirection::kForward;
    // Over the tab stops, the whole window's tab order; otherwise the focused control's
    // own parent, every control of it.
    TWinControl* within = rule->checksTabStop ? this : activeControl_->Parent();
    trace::Line([&] {
        return trace::DialogKeySelectsNext(static_cast<unsigned>(key), forward, activeControl_, rule->checksTabStop,
                                           within);
    });
    within->SelectNext(activeControl_, forward, rule->checksTabStop);
    return true;
}

void TForm::HandleActivate(TMessage& m) {
    m.Result = 0;
    active_ = LOWORD(m.WParam) != WA_INACTIVE;
    // Not on deactivation, nor while minimized.
    if (!active_ || HIWORD(m.WParam)) return;
    // First activation picks the first tab stop; later ones return to ActiveControl.
    // Either way the focus is given directly: no control's SetFocus runs, nothing is passed on.
    if (!activeControl_) activeControl_ = FindNextControl(nullptr, true, true, false);
    // Activation makes no window: a control without one (its window could not be made
    // again) leaves the focus to the form, where a failure here would be reported anew at
    // each activation, and each closed box activates the form again.
    if (activeControl_ && !activeControl_->HandleAllocated()) {
        trace::Line([&] { return trace::ActivatedWithoutWindow(this, activeControl_); });
        GiveFocusDirectly(*this);
        return;
    }
    trace::Line([&] { return trace::FocusGivenOnActivation(this, activeControl_); });
    GiveFocusDirectly(activeControl_ ? *activeControl_ : *this);
}

void TForm::HandleSetFocus(TMessage& m) {
    // The system gives the focus to the window itself after a modal box or a restore: it
    // goes on to the active control, when that can hold it.
    if (activeControl_ && activeControl_->HandleAllocated() && IsWindowEnabled(activeControl_->Handle()) &&
        IsWindowVisible(activeControl_->Handle())) {
        trace::Line([&] { return trace::FocusHandedOn(this, activeControl_); });
        GiveFocusDirectly(*activeControl_);
        return;
    }
    if (SetFocusedControl(this)) DefaultHandler(m);
}

void TForm::HandleClose(TMessage& m) {
    Close();
    m.Result = 0;
}

void TForm::EraseBackground(TMessage& m) {
    if (HBRUSH brush = BackgroundBrush()) {
        RECT r{};
        GetClientRect(Handle(), &r);
        FillRect(reinterpret_cast<HDC>(m.WParam), &r, brush);
        m.Result = 1;
        return;
    }
    DefaultHandler(m);
}

void TForm::HandleWindowPosChanged(TMessage& m) {
    DefaultHandler(m);
    TakeBoundsFromWindow();
}

void TForm::TakeWindowState(TMessage& m) {
    if (m.WParam == SIZE_MAXIMIZED)
        windowState_ = TWindowState::wsMaximized;
    else if (m.WParam == SIZE_MINIMIZED)
        windowState_ = TWindowState::wsMinimized;
    else if (m.WParam == SIZE_RESTORED)
        windowState_ = TWindowState::wsNormal;
    DefaultHandler(m);
}

void TForm::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_ACTIVATE: HandleActivate(m); return;
    case WM_SETFOCUS: HandleSetFocus(m); return;
    case WM_CLOSE: HandleClose(m); return;
    case WM_QUERYENDSESSION: m.Result = CloseQuery() ? TRUE : FALSE; return;
    case WM_ERASEBKGND: EraseBackground(m); return;
    case WM_WINDOWPOSCHANGED: HandleWindowPosChanged(m); return;
    case WM_SIZE: TakeWindowState(m); return;
    default: TWinControl::WndProc(m);
    }
}

}  // namespace ff
