#include "box_watcher.h"

namespace fftest {

BoxWatcher* BoxWatcher::current_ = nullptr;

std::wstring WindowText(HWND wnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(wnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

BoxWatcher::BoxWatcher(bool press) : press_(press) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, &BoxWatcher::Hook, nullptr, GetCurrentThreadId());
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

BOOL CALLBACK ScanChild(HWND child, LPARAM param) {
    auto* scan = reinterpret_cast<ChildScan*>(param);
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (!lstrcmpiW(cls, L"Button")) {
        scan->buttons.push_back(GetDlgCtrlID(child));
    } else if (!lstrcmpiW(cls, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
        HICON shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        HICON stop = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND));
        scan->stopIcon = shown && shown == stop;
    }
    return TRUE;
}
}  // namespace

LRESULT CALLBACK BoxWatcher::Hook(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE && current_) {
        HWND wnd = reinterpret_cast<HWND>(w);
        wchar_t cls[32] = {};
        GetClassNameW(wnd, cls, 32);
        if (!lstrcmpW(cls, L"#32770")) {
            BoxSeen box;
            HWND text = GetDlgItem(wnd, 0xFFFF);
            box.text = text ? WindowText(text) : L"";
            box.caption = WindowText(wnd);
            box.owner = GetWindow(wnd, GW_OWNER);
            ChildScan scan;
            EnumChildWindows(wnd, &ScanChild, reinterpret_cast<LPARAM>(&scan));
            box.buttons = scan.buttons;
            box.stopIcon = scan.stopIcon;
            current_->boxes_.push_back(box);
            if (current_->press_) {
                // Press the real button, as the user would; the box's own loop handles it.
                HWND ok = GetDlgItem(wnd, IDOK);
                PostMessageW(ok ? ok : wnd, ok ? BM_CLICK : WM_CLOSE, 0, 0);
            }
        }
    }
    return CallNextHookEx(nullptr, code, w, l);
}

}  // namespace fftest
