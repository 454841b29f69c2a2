/*
 * Sends real keys and clicks and waits until this thread's loop has taken them. A message hook
 * counts key and button-up messages as they leave the queue; KeyNow and ClickNow work out the
 * count to expect before sending, pump until it is reached, then drain what the input set off. The
 * hook must be in place before the input is sent, or the count would fall short and the wait would
 * time out.
 */
#include "quick_input.h"

#include <vector>

#include "application.h"
#include "pump.h"
#include "win_control.h"

namespace fftest {

namespace {

// Keyboard and left-button-up messages the loops of this thread (the program's own or a
// box's) have taken from the queue, counted by a WH_GETMESSAGE hook.
unsigned g_keysTaken = 0;
unsigned g_buttonUpsTaken = 0;

// WH_GETMESSAGE also runs for messages merely peeked at with PM_NOREMOVE; counting those would
// reach the target before the message had been taken.
LRESULT CALLBACK CountTaken(int code, WPARAM removed, LPARAM l) {
    if (code == HC_ACTION && removed == PM_REMOVE) {
        const auto* msg = reinterpret_cast<const MSG*>(l);
        switch (msg->message) {
        case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP: ++g_keysTaken; break;
        case WM_LBUTTONUP: ++g_buttonUpsTaken; break;
        default: break;
        }
    }
    return CallNextHookEx(nullptr, code, removed, l);
}

// The static initialiser runs once per thread, so repeated calls add no second hook that would
// count each message twice.
void EnsureHook() {
    static thread_local HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &CountTaken, nullptr, GetCurrentThreadId());
    (void)hook;
}

INPUT Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

}  // namespace

void DrainQueue() {
    // Paint and timer messages are left out: they come again by themselves (a caret blinks)
    // and change nothing that the tests read.
    for (int round = 0; round < 1000; ++round) {
        ff::Application->ProcessMessages();
        // The high word tells what is in the queue now, the low word only what arrived since the
        // last call. The cap of 1000 rounds ends the loop even if handlers keep posting.
        if (HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0) return;
    }
}

bool KeyNow(WORD vk, unsigned modifiers, int timeoutMs) {
    EnsureHook();
    std::vector<WORD> mods;
    if (modifiers & kCtrl) mods.push_back(VK_CONTROL);
    if (modifiers & kShift) mods.push_back(VK_SHIFT);
    if (modifiers & kAlt) mods.push_back(VK_MENU);
    std::vector<INPUT> inputs;
    for (WORD m : mods) inputs.push_back(Key(m, false));
    inputs.push_back(Key(vk, false));
    inputs.push_back(Key(vk, true));
    // Modifiers are released in reverse order: Ctrl+Shift+Tab gives Ctrl, Shift, Tab down, then
    // Tab, Shift, Ctrl up, six events, so the target is six above the present count.
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) inputs.push_back(Key(*it, true));

    const unsigned target = g_keysTaken + static_cast<unsigned>(inputs.size());
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    const bool taken = PumpUntil([target] { return g_keysTaken >= target; }, timeoutMs);
    DrainQueue();
    return taken;
}

bool ClickNow(ff::TControl& control, int timeoutMs) {
    EnsureHook();
    static int spot = 0;
    spot = (spot + 1) % 3;
    auto* wc = dynamic_cast<ff::TWinControl*>(&control);
    if (!wc || !wc->HandleAllocated()) return false;
    RECT r{};
    GetWindowRect(wc->Handle(), &r);
    // With left 200 and width 100, successive clicks land at x = 250, 275, 225, then 250 again.
    const POINT p{r.left + (r.right - r.left) * (1 + spot) / 4, (r.top + r.bottom) / 2};
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3]{};
    for (auto& i : in) {
        i.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the screen: at a width of 1920, pixel 0
        // maps to 0 and pixel 1919 to 65535.
        i.mi.dx = static_cast<LONG>((p.x * 65535LL + sw / 2) / (sw - 1));
        i.mi.dy = static_cast<LONG>((p.y * 65535LL + sh / 2) / (sh - 1));
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    const unsigned target = g_buttonUpsTaken + 1;
    SendInput(3, in, sizeof(INPUT));
    const bool taken = PumpUntil([target] { return g_buttonUpsTaken >= target; }, timeoutMs);
    DrainQueue();
    return taken;
}

}  // namespace fftest
