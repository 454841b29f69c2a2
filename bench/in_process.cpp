/*
 * Makes either window on the calling thread, turns its message loop and counts the messages sent
 * to it. The two Show functions make the window, then pump until edt1 has the focus. On a timeout
 * they report the failure and free the window themselves, so a caller frees only what it got back.
 * The framework's form lives in the global Form2, so its users share one form at a time.
 */
#include "bench/in_process.h"

#include "bench/failures.h"
#include "framework/application/application.h"
#include "window/Unit2.h"

namespace bench {

namespace {

thread_local long g_sent = 0;

// A negative code must go on to the next hook untouched, so it is not counted.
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
        // IsDialogMessageW handles the dialog's keys, TAB among them, and has already dispatched
        // what it accepts; dispatching that again would handle it twice.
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
        // Sleeps until input arrives, but at most 5 ms, so `done` is tested again even when the
        // queue stays quiet.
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

void PostTab(HWND focus) {
    PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageW(focus, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC00F0001u));
}

TForm2* ShowForm2() {
    TForm2* form = MakeForm2();
    form->Show();
    if (PumpUntil(
            PumpOurs, [form] { return form->Active() && GetFocus() == form->edt1->Handle(); }, 5000))
        return form;
    Fail("Form2 did not come up with the focus in edt1");
    FreeForm2();
    return nullptr;
}

bool ShowBaseline(baseline::Window& w) {
    if (!baseline::Create(Instance(), w, false)) {
        Fail("the baseline window could not be created");
        return false;
    }
    ShowWindow(w.form, SW_SHOWNORMAL);
    SetForegroundWindow(w.form);
    if (PumpUntil([&] { PumpBaseline(w.form); }, [&] { return GetFocus() == w.edt1; }, 5000)) return true;
    Fail("the baseline window did not come up with the focus in edt1");
    baseline::Destroy(w);
    return false;
}

long CountSentMessages(const std::function<void()>& action) {
    // This hook sees sent messages, not posted ones taken from the queue. Without it the action
    // still runs, but its count is discarded.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountSent, nullptr, GetCurrentThreadId());
    g_sent = 0;
    action();
    const long n = g_sent;
    if (hook) UnhookWindowsHookEx(hook);
    return hook ? n : -1;
}

}  // namespace bench
