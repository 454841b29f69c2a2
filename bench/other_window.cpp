/*
 * Owns a small visible popup that can take the activation, and turns this thread's message loop so
 * that the change is processed.
 */
#include "bench/other_window.h"

#include "bench/in_process.h"

namespace bench {

OtherWindow::OtherWindow() {
    wnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

OtherWindow::~OtherWindow() {
    if (wnd_) DestroyWindow(wnd_);
    // Even with 0 ms the queue is drained once, because the time is tested after the messages.
    Pump(0);
}

bool OtherWindow::Activate() {
    if (!wnd_) return false;
    SetForegroundWindow(wnd_);
    SetActiveWindow(wnd_);
    Pump(1000);
    return GetForegroundWindow() == wnd_;
}

void OtherWindow::Pump(DWORD ms) {
    const double end = NowMs() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const double left = end - NowMs();
        if (left <= 0) break;
        // The cast drops the fraction, so 0.4 ms left would wait 0 ms and spin; adding one waits 1
        // ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
    } while (NowMs() < end);
}

}  // namespace bench
