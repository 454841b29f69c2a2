#include "in_process.h"

#include "framework/application.h"
#include "window/Unit2.h"

namespace bench {

namespace {

thread_local long g_sent = 0;

LRESULT CALLBACK CountSent(int code, WPARAM w, LPARAM l) {
    if (code >= 0) ++g_sent;
    return CallNextHookEx(nullptr, code, w, l);
}

}  // namespace

double NowMs() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / frequency;
}

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void PumpBaseline(HWND dialog) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!dialog || !IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, DWORD timeoutMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
        pump();
        if (done()) return true;
        if (NowMs() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpOurs() { ff::Application->ProcessMessages(); }

TForm2* MakeForm2() {
    ff::Application->CreateForm(Form2);
    return Form2;
}

void FreeForm2() {
    ff::Free(Form2);
    Form2 = nullptr;
}

long CountSentMessages(const std::function<void()>& action) {
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountSent, nullptr, GetCurrentThreadId());
    g_sent = 0;
    action();
    const long n = g_sent;
    if (hook) UnhookWindowsHookEx(hook);
    return hook ? n : -1;
}

}  // namespace bench
