/*
 * Records the caption and text of each standard dialog box the creating thread opens, then
 * dismisses it so that a modal call can return unattended. A thread hook held for the object's
 * lifetime does this, reaching the object through current_.
 */
#include "box_answerer.h"

#include "fault_points.h"

namespace fffault {

BoxAnswerer* BoxAnswerer::current_ = nullptr;

namespace {
std::wstring TextOf(HWND wnd) {
    wchar_t text[512] = {};
    GetWindowTextW(wnd, text, 512);
    return text;
}
}  // namespace

BoxAnswerer::BoxAnswerer() {
    current_ = this;
    boxes_.reserve(16);
    // A box is read once its WM_INITDIALOG has returned: only then is its text in place.
    hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &BoxAnswerer::Hook, nullptr, GetCurrentThreadId());
}

BoxAnswerer::~BoxAnswerer() {
    if (hook_) UnhookWindowsHookEx(hook_);
    // A later instance may have replaced current_, and must keep it.
    if (current_ == this) current_ = nullptr;
}

LRESULT CALLBACK BoxAnswerer::Hook(int code, WPARAM w, LPARAM l) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (code == HC_ACTION && current_ && call->message == WM_INITDIALOG) {
        // Recording allocates, and that must not count as a pass of the failure points.
        FaultPoints::Pause pause;
        wchar_t cls[32] = {};
        GetClassNameW(call->hwnd, cls, 32);
        if (!lstrcmpW(cls, L"#32770")) {
            HWND text = GetDlgItem(call->hwnd, 0xFFFF);
            current_->boxes_.push_back({TextOf(call->hwnd), text ? TextOf(text) : L""});
            HWND ok = GetDlgItem(call->hwnd, IDOK);
            // Posted, not sent, so the answer waits until the dialog pumps messages.
            PostMessageW(ok ? ok : call->hwnd, ok ? BM_CLICK : WM_CLOSE, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, w, l);
}

}  // namespace fffault
