#include "framework/controls/win_control.h"

#include <algorithm>
#include <unordered_map>

#include "core/description/words.h"
#include "core/exceptions.h"
#include "core/invariant.h"
#include "framework/base/auto_reset.h"
#include "framework/base/dialog_keys.h"
#include "framework/base/host_window.h"
#include "framework/base/last_chance_report.h"
#include "framework/base/make_room.h"
#include "framework/base/properties.h"
#include "framework/controls/focus_trace.h"

namespace ff {
namespace {

// The control whose window is being created; its window adopts it at the first message.
thread_local TWinControl* t_creating = nullptr;

// The default procedure of each window class the framework registered, by class atom.
std::unordered_map<ATOM, WNDPROC>& DefaultProcs() {
    static std::unordered_map<ATOM, WNDPROC> map;
    return map;
}

// The controls that have a window, by the window's handle. The window's own extra bytes
// could hold the control, but under Wine every write of them is a round trip to the
// server (one at each window's creation and one more at its end), where this table is the
// process's own. Its entries are the controls themselves, linked through two fields each,
// so listing a control inside the system's frame allocates nothing and cannot fail; a
// lock keeps windows of several threads apart.
constexpr std::size_t kTableBuckets = 64;
TWinControl* g_listed[kTableBuckets] = {};
SRWLOCK g_listedLock = SRWLOCK_INIT;

std::size_t BucketOf(HWND wnd) {
    // Handles differ in their low bits, a few apart: a multiplicative hash spreads them.
    return static_cast<std::size_t>((reinterpret_cast<UINT_PTR>(wnd) * 0x9E3779B97F4A7C15ull) >> 58) % kTableBuckets;
}

WNDPROC DefaultProcOf(HWND wnd) {
    auto it = DefaultProcs().find(static_cast<ATOM>(GetClassWord(wnd, GCW_ATOM)));
    return it != DefaultProcs().end() ? it->second : DefWindowProcW;
}

}  // namespace

const PropertyTable& TWinControl::ClassProperties() {
    static const PropertyTable table = PropertyTable(&TControl::ClassProperties())
                                           .Integer(L"TabOrder", Effect::kTabOrder, &TWinControl::SetTabOrder,
                                                    AtLeast{0, L"a tab order cannot be negative"})
                                           .Boolean(L"TabStop", Effect::kTabStop, &TWinControl::SetTabStop);
    return table;
}

TWinControl::TWinControl(TComponent* owner) : TWinControl(owner, {}) {}

TWinControl::TWinControl(TComponent* owner, const TControlDefaults& defaults)
    : TControl(owner, defaults), tabStop_(defaults.tabStop) {}

TWinControl::~TWinControl() {
    BeforeDestruction();
    DestroyComponents();
    // The children leave as SetParent(nullptr) would make them, by the step that cannot fail.
    while (!controls_.empty()) RemoveControl(controls_.back());
    // Leave the parent while this is still a windowed control, so its tab list forgets it.
    if (Parent()) Parent()->RemoveControl(this);
    DestroyHandle();
}

HWND TWinControl::Handle() {
    if (!handle_) {
        if (creatingHandle_) throw EInvalidOperation(L"Window of " + Name() + L" requested while it is being created");
        const AutoReset<bool> creating(creatingHandle_, true);
        CreateWnd();
    }
    return handle_;
}

void TWinControl::CreateAllHandles() {
    HandleNeeded();
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->CreateAllHandles();
}

void TWinControl::RecreateWnd() {
    if (!handle_) return;
    // The new windows are built from the controls' texts: first take what the user typed
    // into the old ones, which only the windows know.
    KeepWindowTexts();
    DestroyHandle();
    CreateAllHandles();
}

void TWinControl::KeepWindowTexts() {
    if (!handle_) return;
    text_ = GetText();
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->KeepWindowTexts();
}

void TWinControl::CreateParams(TCreateParams& p) {
    p.className = ClassName();
    p.style = WS_CHILD | WS_CLIPSIBLINGS;
    if (Visible()) p.style |= WS_VISIBLE;
    if (!Enabled()) p.style |= WS_DISABLED;
    if (tabStop_) p.style |= WS_TABSTOP;
    p.x = Left();
    p.y = Top();
    p.width = Width();
    p.height = Height();
    if (!Parent()) throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
    p.parent = Parent()->Handle();
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    HINSTANCE instance = GetModuleHandleW(nullptr);

    // A longer name fails its registration (and has broken the system's own heap under Wine).
    if (p.className.empty() || p.className.size() > kMaxClassNameLength)
        throw EInvalidOperation(L"Cannot make a window class named " + description::ShortenForMessage(p.className) +
                                L": a window class name holds 1 to " + std::to_wstring(kMaxClassNameLength) +
                                L" characters");
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, p.className.c_str(), &existing)) {
        // A class found under the name is reused only when this framework registered it:
        // a window of the system's (Edit, Button) or of another part of the program
        // (TApplication) never runs our procedure, so its messages would never reach the
        // control, and the class's own procedure would be handed messages it never meant.
        if (existing.lpfnWndProc != &TWinControl::WindowProcedure || existing.hInstance != instance)
            throw EInvalidOperation(L"Cannot make a window of class " + description::ShortenForMessage(p.className) +
                                    L": the name belongs to a window class of the system or of another part of "
                                    L"the program");
    } else {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        WNDPROC defaultProc = DefWindowProcW;
        if (p.baseClassName) {
            if (!GetClassInfoExW(nullptr, p.baseClassName, &wc)) throw EOutOfResources(L"Error creating window class");
            defaultProc = wc.lpfnWndProc;
            wc.style &= ~CS_GLOBALCLASS;
        } else {
            wc.style = p.classStyle;
            wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            wc.hbrBackground = p.background;
            // The same icon small: the system would otherwise keep a scaled copy of its own
            // for as long as the class is registered.
            wc.hIcon = wc.hIconSm = p.icon;
        }
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &TWinControl::WindowProcedure;
        wc.hInstance = instance;
        wc.lpszClassName = p.className.c_str();
        ATOM atom = RegisterClassExW(&wc);
        if (!atom) throw EOutOfResources(L"Error creating window class");
        // A class and the record of its default procedure go together: registered without
        // it, every window of the class would be a dead one for the rest of the process.
        try {
            DefaultProcs()[atom] = defaultProc;
        } catch (...) {
            UnregisterClassW(p.className.c_str(), instance);
            throw;
        }
    }

    t_creating = this;
    HWND wnd = CreateWindowExW(p.exStyle, p.className.c_str(), text_.c_str(), p.style, p.x, p.y, p.width, p.height,
                               p.parent, nullptr, instance, nullptr);
    t_creating = nullptr;
    if (!wnd) {
        // The window may have adopted this control before the system gave its creation up.
        DetachHandle();
        throw EOutOfResources(L"Error creating window (" + Name() + L")");
    }
    // The window that got the first message is the one created; a different handle
    // returned (Wine has returned a stale one for a window text of a million characters)
    // leaves no window the control can call its own.
    if (handle_ && handle_ != wnd) {
        DestroyHandle();
        throw EOutOfResources(L"Error creating window (" + description::ShortenForMessage(Name()) + L")");
    }
    if (!handle_) AttachHandle(wnd);
    // A window whose set-up failed (its font, its measured size) is not the control's: the
    // control goes on without one, as if the creation had failed.
    try {
        HandleCreated();
    } catch (...) {
        DestroyHandle();
        throw;
    }
}

void TWinControl::HandleCreated() {
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
    // A size that follows the content could not be measured without a window.
    AdjustSize();
}

TWinControl* TWinControl::ListedFor(HWND wnd) noexcept {
    AcquireSRWLockShared(&g_listedLock);
    TWinControl* c = g_listed[BucketOf(wnd)];
    while (c && c->handle_ != wnd) c = c->nextListed_;
    ReleaseSRWLockShared(&g_listedLock);
    return c;
}

void TWinControl::ListWindow() noexcept {
    AcquireSRWLockExclusive(&g_listedLock);
    TWinControl*& head = g_listed[BucketOf(handle_)];
    nextListed_ = head;
    previousListed_ = nullptr;
    if (head) head->previousListed_ = this;
    head = this;
    ReleaseSRWLockExclusive(&g_listedLock);
}

void TWinControl::UnlistWindow() noexcept {
    AcquireSRWLockExclusive(&g_listedLock);
    if (previousListed_)
        previousListed_->nextListed_ = nextListed_;
    else
        g_listed[BucketOf(handle_)] = nextListed_;
    if (nextListed_) nextListed_->previousListed_ = previousListed_;
    nextListed_ = previousListed_ = nullptr;
    ReleaseSRWLockExclusive(&g_listedLock);
}

// Runs inside the system's frame (at the window's first message), so it allocates nothing
// and cannot fail: the table's entry is the control itself.
void TWinControl::AttachHandle(HWND wnd) noexcept {
    // A control has one window at a time: the old one is detached before a new one comes.
    FF_ASSERT(!handle_);
    handle_ = wnd;
    defaultProc_ = DefaultProcOf(wnd);
    ListWindow();
}

void TWinControl::DetachHandle() noexcept {
    if (!handle_) return;
    UnlistWindow();
    handle_ = nullptr;
}

void TWinControl::DestroyHandle() noexcept {
    if (!handle_) return;
    HWND wnd = handle_;
    // The window lives on for a few messages while it is destroyed. Detached first, it is
    // no control's: they go straight to the system class, since this object may already be
    // partly gone.
    DetachHandle();
    DestroyWindow(wnd);
}

LRESULT CALLBACK TWinControl::WindowProcedure(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    TWinControl* control = ListedFor(wnd);
    if (!control) {
        control = t_creating;
        if (!control) return CallWindowProcW(DefaultProcOf(wnd), wnd, msg, w, l);
        t_creating = nullptr;
        control->AttachHandle(wnd);
    }
    TMessage message{msg, w, l, 0};
    try {
        control->WndProc(message);
    } catch (...) {
        trace::Line([&] { return "the window-message guard of " + trace::Name(control) + " caught a failure"; });
        if (!ReportFailure(control)) ShowLastChanceReport();
    }
    return message.Result;
}

void TWinControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_SETFOCUS:
        if (THostWindow* host = HostWindow(); host && host != AsHostWindow())
            if (!host->SetFocusedControl(this)) return;
        DefaultHandler(m);
        return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: KeyDownOffered(m); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        leftButtonDown_ = true;
        DefaultHandler(m);
        return;
    case WM_LBUTTONUP:
        leftButtonDown_ = false;
        DefaultHandler(m);
        return;
    case WM_NCDESTROY:
        DefaultHandler(m);
        // The window's last message: the control lets go of it.
        DetachHandle();
        return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: ReflectControlColor(m); return;
    // Reflected back to the control whose window asked: it paints in its own colours.
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORBTN: AnswerControlColor(m); return;
    case WM_COMMAND:
        // A control's notification goes back to the control, whichever windowed control
        // holds it: a check box inside another control toggles as on the form.
        if (m.LParam) {
            if (TWinControl* c = FromHandle(reinterpret_cast<HWND>(m.LParam))) {
                m.Result = SendMessageW(c->Handle(), CN_COMMAND, m.WParam, m.LParam);
                return;
            }
        }
        DefaultHandler(m);
        return;
    default:
        if (IsControlNotification(m.Msg)) {
            m.Result = 0;
            return;
        }
        DefaultHandler(m);
    }
}

void TWinControl::ReflectControlColor(TMessage& m) {
    if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(m.LParam)); child && child != this) {
        m.Result = SendMessageW(child->Handle(), CN_BASE + m.Msg, m.WParam, m.LParam);
        if (m.Result) return;
    }
    DefaultHandler(m);
}

void TWinControl::AnswerControlColor(TMessage& m) {
    HBRUSH brush = BackgroundBrush();
    // Without a brush (the system is out of GDI objects) the system's own look stands in;
    // painting goes on, where a report would only come back at every repaint.
    if (!brush) {
        m.Result = 0;
        return;
    }
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    SetTextColor(dc, ColorToRGB(Font().Color()));
    SetBkColor(dc, ColorToRGB(Color()));
    m.Result = reinterpret_cast<LRESULT>(brush);
}

void TWinControl::DefaultHandler(TMessage& m) {
    m.Result = handle_ ? CallWindowProcW(defaultProc_, handle_, m.Msg, m.WParam, m.LParam) : 0;
}

LRESULT TWinControl::Perform(UINT msg, WPARAM w, LPARAM l) {
    TMessage m{msg, w, l, 0};
    WndProc(m);
    return m.Result;
}

void TWinControl::KeyDownOffered(TMessage& m) {
    // Counts as handled unless it is passed on at the end; a failure on the way leaves it
    // handled, so the key is never dispatched after its report.
    m.Result = 1;
    const WPARAM key = m.WParam;
    THostWindow* host = HostWindow();
    const DialogKeyRule* rule = FindDialogKey(key);
    if (!rule) {
        m.Result = 0;
        return;
    }
    if (rule->navigates && host) host->ShowFocusCues();
    const bool kept = (Perform(WM_GETDLGCODE, key, 0) & rule->keptBy) != 0;
    trace::Line([&] {
        return trace::Name(this) + (kept ? " keeps " : " does not keep ") + trace::KeyName(static_cast<unsigned>(key)) +
               (kept ? "" : ": to the dialog-key handler");
    });
    if (!kept && host && host->DialogKey(key)) return;
    m.Result = 0;
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (IsLoading()) {
        storedTabOrder_ = order;
        return;
    }
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    const auto self = std::find(list.begin(), list.end(), this);
    // A windowed control is in its parent's tab list for as long as it has the parent.
    FF_ASSERT(self != list.end());
    list.erase(self);
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

void TWinControl::FixupTabOrders() {
    // A stored TabOrder is a position: each control that stored one stands there (past the
    // end, at the last place; a place asked for twice goes to the control created first).
    // Every other control fills the places left free, in creation order, so an unstored
    // control never competes with a stored one for its place.
    const size_t count = tabList_.size();
    std::vector<TWinControl*> placed(count, nullptr);
    std::vector<TWinControl*> rest;
    rest.reserve(count);
    for (TWinControl* c : tabList_) {
        const int asked = c->storedTabOrder_;
        c->storedTabOrder_ = -1;
        const size_t at = asked < 0 ? count : std::min(static_cast<size_t>(asked), count - 1);
        if (at < count && !placed[at])
            placed[at] = c;
        else
            rest.push_back(c);
    }
    auto next = rest.begin();
    for (size_t i = 0; i < count; ++i) tabList_[i] = placed[i] ? placed[i] : *next++;
    for (TWinControl* c : tabList_) c->FixupTabOrders();
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : tabList_) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

THostWindow* TWinControl::HostWindow() const {
    auto* top = const_cast<TWinControl*>(this);
    while (TWinControl* parent = top->Parent()) top = parent;
    return top->AsHostWindow();
}

bool TWinControl::CanFocus() const {
    if (!HostWindow()) return false;
    // Every control up to the host window, which is the top, must be shown and enabled.
    for (const TWinControl* c = this; c->Parent(); c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
    trace::Line([&] { return trace::Name(this) + ".SetFocus"; });
    THostWindow* host = HostWindow();
    if (!host) throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
    host->FocusControl(this);
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int count = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    int start = it != list.end() ? static_cast<int>(it - list.begin()) : (goForward ? count - 1 : 0);
    int i = start;
    do {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[static_cast<size_t>(i)];
        const char* passedOver = !c->CanFocus()                       ? "cannot take focus"
                                 : checkTabStop && !c->TabStop()      ? "no tab stop"
                                 : checkParent && c->Parent() != this ? "another parent"
                                                                      : nullptr;
        if (!passedOver) {
            trace::Line([&] { return "FindNextControl found " + trace::Name(c); });
            return c;
        }
        trace::Line([&] { return "FindNextControl passes over " + trace::Name(c) + ": " + passedOver; });
    } while (i != start);
    trace::Line([] { return std::string("FindNextControl found nothing"); });
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

TWinControl* TWinControl::FromHandle(HWND wnd) {
    // Only a window a control adopted is listed, from its first message to its last.
    return wnd ? ListedFor(wnd) : nullptr;
}

TWinControl* TWinControl::FindOwningControl(HWND wnd) {
    HWND desktop = GetDesktopWindow();
    for (HWND h = wnd; h && h != desktop; h = GetAncestor(h, GA_PARENT))
        if (TWinControl* c = FromHandle(h)) return c;
    return nullptr;
}

void TWinControl::EnabledChanged() {
    if (handle_) EnableWindow(handle_, Enabled());
}

void TWinControl::VisibleChanged() {
    if (handle_) ShowWindow(handle_, Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::BoundsChanged() {
    if (handle_ && !SetWindowPos(handle_, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE))
        throw EOutOfResources(L"Cannot move the window of " + Name() + L": out of system resources");
}

void TWinControl::ChangeScale(int m, int d) {
    TControl::ChangeScale(m, d);
    for (TControl* c : controls_) c->ChangeScale(m, d);
}

void TWinControl::FontChanged() {
    if (handle_) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
    for (TControl* c : controls_) c->ParentFontChanged();
}

std::wstring TWinControl::GetText() const {
    if (!handle_) return TControl::GetText();
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(handle_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(handle_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TWinControl::ColorChanged() {
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
    for (TControl* c : controls_) c->ParentColorChanged();
}

void TWinControl::TextChanged() {
    if (handle_) SetWindowTextW(handle_, text_.c_str());
}

void TWinControl::InsertControl(TControl* control) {
    auto* w = dynamic_cast<TWinControl*>(control);
    // A windowed control is in both lists or in neither: room in both first, so that
    // neither push_back can fail once the first is made.
    MakeRoom(controls_);
    if (w) MakeRoom(tabList_);
    controls_.push_back(control);
    control->parent_ = this;
    if (w) {
        tabList_.push_back(w);
        if (handle_ && !IsLoading() && !w->IsLoading()) w->HandleNeeded();
    }
}

void TWinControl::RemoveControl(TControl* control) noexcept {
    // Only a control of this parent's list leaves it.
    FF_ASSERT(control->Parent() == this);
    FF_ASSERT(std::count(controls_.begin(), controls_.end(), control) == 1);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    control->parent_ = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
        if (THostWindow* host = HostWindow()) host->ForgetControl(w);
        w->DestroyHandle();
    }
}

}  // namespace ff
