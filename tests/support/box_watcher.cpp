#include "tests/support/box_watcher.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "harness/drive/window_search.h"

namespace tests {

BoxWatcher* BoxWatcher::current_ = nullptr;

namespace {
// Far more boxes than any test shows between two Clear() calls, and few enough to stop a
// runaway before boxes raised from within the previous box's clean-up exhaust the stack
// (under Wine that hangs the run after about twenty).
constexpr size_t kRunawayBoxes = 12;
}  // namespace

std::wstring WindowText(HWND wnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(wnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

BoxWatcher::BoxWatcher(bool press) : press_(press) {
    current_ = this;
    // A box is read once its WM_INITDIALOG has returned: only then are its text, icon and
    // buttons in place. Its activation is no such point: Wine activates an ownerless
    // task-modal box in the middle of that initialization, before it has set the text.
    hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &BoxWatcher::Hook, nullptr, GetCurrentThreadId());
}

BoxWatcher::~BoxWatcher() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (current_ == this) current_ = nullptr;
}

namespace {
struct ChildScan {
    std::vector<int> buttons;
    bool stopIcon = false;
};

void ScanChild(HWND child, ChildScan& scan) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (!(style & WS_VISIBLE)) return;  // the box hides or removes what it does not use
    if (!lstrcmpiW(cls, L"Button")) {
        scan.buttons.push_back(GetDlgCtrlID(child));
    } else if (!lstrcmpiW(cls, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
        HICON shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        HICON stop = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND));
        scan.stopIcon = shown && shown == stop;
    }
}

// The hook runs inside the system's frame, which no exception may cross.
[[noreturn]] void EndRun(const char* why) {
    std::fprintf(stderr, "\nBoxWatcher: %s. Ending the test run.\n", why);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    std::abort();
}
}  // namespace

LRESULT CALLBACK BoxWatcher::Hook(int code, WPARAM w, LPARAM l) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (code == HC_ACTION && current_ && call->message == WM_INITDIALOG) {
        try {
            current_->Look(call->hwnd);
        } catch (const std::exception& e) {
            EndRun(e.what());
        } catch (...) {
            EndRun("an exception while reading a box");
        }
    }
    return CallNextHookEx(nullptr, code, w, l);
}

void BoxWatcher::Look(HWND wnd) {
    wchar_t cls[32] = {};
    GetClassNameW(wnd, cls, 32);
    if (lstrcmpW(cls, L"#32770")) return;
    BoxSeen box;
    HWND text = GetDlgItem(wnd, 0xFFFF);
    box.text = text ? WindowText(text) : L"";
    box.caption = WindowText(wnd);
    box.owner = GetWindow(wnd, GW_OWNER);
    ChildScan scan;
    for (HWND child : harness::drive::Descendants(wnd)) ScanChild(child, scan);
    box.buttons = scan.buttons;
    box.stopIcon = scan.stopIcon;
    box.capture = GetCapture();
    for (HWND top : harness::drive::TopLevelWindows(GetCurrentProcessId(), GetCurrentThreadId()))
        if (top != wnd && IsWindowEnabled(top)) box.enabledWindows.push_back(top);
    boxes_.push_back(box);
    if (boxes_.size() > kRunawayBoxes) {
        // Each box closed brings the next one up, and the test never gets control back.
        // End the run with the box's text rather than hang until a timeout.
        std::fprintf(stderr,
                     "\nBoxWatcher: more than %u message boxes in a row without a Clear(); the last one says "
                     "\"%ls\". Ending the test run.\n",
                     static_cast<unsigned>(kRunawayBoxes), box.text.c_str());
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    if (press_) {
        // Press the real button, as the user would; the box's own loop handles it.
        HWND ok = GetDlgItem(wnd, IDOK);
        PostMessageW(ok ? ok : wnd, ok ? BM_CLICK : WM_CLOSE, 0, 0);
    }
}

}  // namespace tests
