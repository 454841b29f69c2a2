#include "tests/support/input.h"

#include <vector>

#include "framework/application/application.h"
#include "framework/controls/win_control.h"
#include "tests/support/pump.h"

namespace tests {

namespace {

// Keyboard and left-button-up messages the loops of this thread (the program's own or a
// box's) have taken from the queue, counted by a WH_GETMESSAGE hook.
unsigned g_keysTaken = 0;
unsigned g_buttonUpsTaken = 0;

LRESULT CALLBACK CountTaken(int code, WPARAM removed, LPARAM l) {
    if (code == HC_ACTION && removed == PM_REMOVE) {
        const auto* msg = reinterpret_cast<const MSG*>(l);
        switch (msg->message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: ++g_keysTaken; break;
        case WM_LBUTTONUP: ++g_buttonUpsTaken; break;
        default: break;
        }
    }
    return CallNextHookEx(nullptr, code, removed, l);
}

void EnsureHook() {
    static thread_local HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &CountTaken, nullptr, GetCurrentThreadId());
    (void)hook;
}

}  // namespace

void SettleInput() {
    // Paint and timer messages are left out: they come again by themselves (a caret blinks)
    // and change nothing that the tests read.
    for (int round = 0; round < 1000; ++round) {
        ff::Application->ProcessMessages();
        if (HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0) return;
    }
}

bool SendKey(WORD vk, unsigned modifiers, int timeoutMs) {
    return SendKeyEvents(KeyStrokeInputs(vk, modifiers), timeoutMs);
}

bool SendKeyEvents(const std::vector<INPUT>& inputs, int timeoutMs) {
    EnsureHook();
    const unsigned target = g_keysTaken + static_cast<unsigned>(inputs.size());
    SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
    const bool taken = PumpUntil([target] { return g_keysTaken >= target; }, timeoutMs);
    SettleInput();
    return taken;
}

bool Click(ff::TControl& control, int timeoutMs) {
    EnsureHook();
    static int spot = 0;
    spot = (spot + 1) % 3;
    auto* wc = dynamic_cast<ff::TWinControl*>(&control);
    if (!wc || !wc->HandleAllocated()) return false;
    RECT r{};
    GetWindowRect(wc->Handle(), &r);
    const POINT p{r.left + (r.right - r.left) * (1 + spot) / 4, (r.top + r.bottom) / 2};
    auto in = LeftClickInputs(p);
    const unsigned target = g_buttonUpsTaken + 1;
    SendInput(3, in.data(), sizeof(INPUT));
    const bool taken = PumpUntil([target] { return g_buttonUpsTaken >= target; }, timeoutMs);
    SettleInput();
    return taken;
}

}  // namespace tests
