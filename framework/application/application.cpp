#include "framework/application/application.h"

#include <exception>
#include <new>
#include <vector>

#include "core/rules/report_text.h"
#include "core/rules/title_rule.h"
#include "framework/base/last_chance_report.h"
#include "framework/base/text.h"
#include "framework/controls/focus_trace.h"
#include "framework/controls/win_control.h"

namespace ff {

TApplication* Application = nullptr;
void (*InitProc)() = nullptr;
void (*SessionEndProc)() = nullptr;

namespace {
const wchar_t kWindowClass[] = L"TApplication";

// The report the application installs: to the application while there is one, otherwise
// the last-chance box.
void ReportToApplication(TComponent* sender) noexcept {
    if (Application)
        Application->HandleException(sender);
    else
        ShowLastChanceReport();
}

// The application objects alive, newest first, linked through themselves (nothing to
// allocate, so nothing to fail). A list, not one pointer: several may live at once (the
// failure-injection tests make one on a thread of its own beside their run's), and they
// may be freed in any order. The newest is the forms' environment; a freed one is taken out
// wherever it stands, so no form is left asking a freed one where its window belongs. The
// report and the environment that were installed before the first of them come back when
// the last goes.
TApplication* g_newestApplication = nullptr;
FailureReport g_reportBefore = nullptr;
TFormEnvironment* g_environmentBefore = nullptr;
}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
    const std::wstring path = ModuleFileName();
    title_ = rules::TitleFromModulePath(path, [](std::wstring& s) {
        if (!s.empty()) CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    });
    outOfMemoryText_ = rules::ReportText(kOutOfMemoryMessage);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    icon_ = LoadIconW(instance, L"MAINICON");

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TApplication::WindowProcedure;
    wc.hInstance = instance;
    // The same icon small, as the forms' classes have it: given none, the system would
    // make a scaled copy of its own at the registration, for a window never seen.
    wc.hIcon = wc.hIconSm = icon_;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw EOutOfResources(L"Error creating window class");
    handle_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, title_.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                              nullptr, instance, nullptr);
    if (!handle_) throw EOutOfResources(L"Error creating window");
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Failures in the controls' message handling and while components are destroyed come
    // to this object's report; forms ask it where their windows belong.
    if (!g_newestApplication) {
        g_reportBefore = SetFailureReport(&ReportToApplication);
        g_environmentBefore = TForm::SetEnvironment(this);
    } else {
        TForm::SetEnvironment(this);
        g_newestApplication->newer_ = this;
    }
    older_ = g_newestApplication;
    g_newestApplication = this;
}

TApplication::~TApplication() {
    BeforeDestruction();
    DestroyComponents();
    if (handle_) {
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
    Withdraw();
    if (Application == this) Application = nullptr;
}

void TApplication::Withdraw() noexcept {
    // Not yet installed: the constructor failed before its end.
    if (!older_ && !newer_ && g_newestApplication != this) return;
    if (older_) older_->newer_ = newer_;
    if (newer_) {
        newer_->older_ = older_;
    } else {
        g_newestApplication = older_;
        if (older_) {
            TForm::SetEnvironment(older_);
        } else {
            TForm::SetEnvironment(g_environmentBefore);
            SetFailureReport(g_reportBefore);
        }
    }
    older_ = newer_ = nullptr;
}

void TApplication::Initialize() {
    if (InitProc) InitProc();
}

void TApplication::SetMainFormOnTaskBar(bool value) {
    mainFormOnTaskBar_ = value;
    if (!mainForm_ && handle_) SetWindowTextW(handle_, value ? L"" : title_.c_str());
}

void TApplication::SetMainForm(TForm* form) {
    if (mainForm_ && mainForm_ != form) mainForm_->RemoveFreeNotification(this);
    mainForm_ = form;
    if (form) form->FreeNotification(this);
    if (form && mainFormOnTaskBar_ && handle_) {
        // The hidden application window must never be activated or own a button. Once it
        // is so (a main form made before), a write of the same style would still cost a
        // round trip to the system and two style-change messages.
        const LONG_PTR ex = GetWindowLongPtrW(handle_, GWL_EXSTYLE);
        const LONG_PTR wanted = (ex | WS_EX_NOACTIVATE) & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW);
        if (wanted != ex) SetWindowLongPtrW(handle_, GWL_EXSTYLE, wanted);
    }
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == mainForm_) mainForm_ = nullptr;
}

void TApplication::PlaceWindow(const TForm& form, TCreateParams& p) const {
    const bool mainForm = IsCreatingMainForm(&form) || mainForm_ == &form;
    if (mainForm && mainFormOnTaskBar_) {
        // The main window owns the taskbar button itself.
        p.parent = nullptr;
        p.exStyle |= WS_EX_APPWINDOW;
    } else {
        p.parent = handle_;
    }
}

bool TApplication::EndProgramOnClose(const TForm& form) {
    if (mainForm_ != &form) return false;
    Terminate();
    return true;
}

void TApplication::Run() {
    cleanupRegistered_ = true;
    if (!mainForm_) return;

    STARTUPINFOW si{};
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    const int show = (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWDEFAULT;
    if (show == SW_SHOWMAXIMIZED)
        mainForm_->SetWindowState(TWindowState::wsMaximized);
    else if (show == SW_SHOWMINNOACTIVE)
        mainForm_->SetWindowState(TWindowState::wsMinimized);

    if (ShowMainForm()) mainForm_->Show();

    do {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    } while (!Terminated());
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleMessage() {
    MSG msg;
    // With nothing to do GetMessage sleeps until a message arrives: no polling, no timer,
    // and no request of its own to the system beyond taking the message (a look followed
    // by a separate wait costs one more at every wake-up). It fails only for a window
    // handle it is given, and it is given none.
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) return;
    HandleTaken(msg);
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) HandleTaken(msg);
}

void TApplication::HandleTaken(MSG& msg) {
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return;
    }
    if (!SendKeyToControl(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool TApplication::SendKeyToControl(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    TWinControl* target = nullptr;
    if (HWND capture = GetCapture()) target = TWinControl::FindOwningControl(capture);
    if (!target) target = TWinControl::FindOwningControl(msg.hwnd);
    if (!target || !target->HandleAllocated()) return false;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        trace::Line([&] {
            return "key " + trace::KeyName(static_cast<unsigned>(msg.wParam)) + " offered to " + trace::Name(target);
        });
    // Sent, so the control's own guard reports whatever fails while it handles the key.
    return SendMessageW(target->Handle(), CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

void TApplication::HandleException(TComponent* sender) noexcept {
    try {
        if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
        std::exception_ptr failure = std::current_exception();
        if (!failure) return;
        try {
            std::rethrow_exception(failure);
        } catch (const EAbort&) {
            trace::Line([&] { return "EAbort caught for " + trace::Name(sender) + ": never reported"; });
        } catch (const Exception& e) {
            trace::Line([&] {
                return WideToUtf8(e.ClassName()) + " " + trace::Quoted(e.Message()) + " caught for " +
                       trace::Name(sender) + ": reported";
            });
            ShowException(e);
        } catch (const std::bad_alloc&) {
            ShowException(EOutOfMemory(kOutOfMemoryMessage));
        } catch (...) {
            ShowLastChanceReport();
        }
    } catch (const std::bad_alloc&) {
        // The report itself ran out of memory: a box whose text was made beforehand says so.
        ::MessageBoxW(GetActiveWindow(), outOfMemoryText_.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // The report itself failed; there is nobody left to tell.
    }
}

void TApplication::ShowException(const Exception& e) {
    std::wstring text = e.Message();
    const Exception* innermost = &e;
    while (innermost->Inner()) innermost = innermost->Inner();
    if (innermost != &e && !innermost->Message().empty()) text = innermost->Message();
    const std::wstring report = rules::ReportText(text);
    trace::Line([&] { return "error box " + trace::Quoted(report) + ", caption " + trace::Quoted(title_); });
    ShowMessageBox(report, title_, MB_OK | MB_ICONERROR);
    trace::Line([] { return std::string("error box closed"); });
}

namespace {
// The thread's windows disabled while a modal box is up, and the window to activate again
// after it: each is enabled again when the box is done, however it ends.
struct DisabledWindows {
    HWND active = GetActiveWindow();
    HWND owner = nullptr;
    std::vector<HWND> windows;
    std::exception_ptr failure;  // raised inside the enumeration, raised again after it

    DisabledWindows() = default;
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;
    ~DisabledWindows() {
        for (HWND wnd : windows) EnableWindow(wnd, TRUE);
        if (owner) SetActiveWindow(owner);
    }
};

BOOL CALLBACK DisableOther(HWND wnd, LPARAM param) {
    auto* state = reinterpret_cast<DisabledWindows*>(param);
    if (wnd == state->active || !IsWindowVisible(wnd) || !IsWindowEnabled(wnd)) return TRUE;
    // No exception may cross the system's frames: a failure ends the enumeration and is
    // raised again once it has returned. Each window is listed before it is disabled, so
    // every window disabled is enabled again.
    try {
        state->windows.push_back(wnd);
    } catch (...) {
        state->failure = std::current_exception();
        return FALSE;
    }
    EnableWindow(wnd, FALSE);
    return TRUE;
}
}  // namespace

int TApplication::ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags) {
    DisabledWindows state;
    state.owner = state.active ? state.active : GetLastActivePopup(handle_);
    EnumThreadWindows(GetCurrentThreadId(), &DisableOther, reinterpret_cast<LPARAM>(&state));
    if (state.failure) std::rethrow_exception(state.failure);
    return ::MessageBoxW(state.owner, text.c_str(), caption.c_str(), flags);
}

void TApplication::DoneApplication() {
    cleanupRegistered_ = false;
    Destroying();
    DestroyComponents();
}

LRESULT CALLBACK TApplication::WindowProcedure(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    auto* app = reinterpret_cast<TApplication*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (!app) return DefWindowProcW(wnd, msg, w, l);
    TMessage message{msg, w, l, 0};
    try {
        app->WndProc(message);
    } catch (...) {
        app->HandleException(app);
    }
    return message.Result;
}

void TApplication::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_QUERYENDSESSION: m.Result = TRUE; return;
    case WM_ENDSESSION:
        if (m.WParam) {
            Terminate();
            if (SessionEndProc) SessionEndProc();
        }
        m.Result = 0;
        return;
    default: m.Result = DefWindowProcW(handle_, m.Msg, m.WParam, m.LParam);
    }
}

}  // namespace ff
