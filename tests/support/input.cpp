#include "input.h"

#include <cstring>

#include "framework/application.h"
#include "framework/control.h"
#include "framework/win_control.h"
#include "pump.h"

namespace fftest {

void SettleInput() {
    // Input already queued shows in the queue status; a box it raises is handled inside.
    PumpUntil([] { return HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0; }, 3000);
    PumpFor(30);
}

void SendKey(WORD vk, unsigned modifiers) {
    ffdrive::SendKeyStroke(vk, modifiers);
    SettleInput();
}

void PostKey(WORD vk, unsigned modifiers) {
    BYTE saved[256], state[256];
    GetKeyboardState(saved);
    memcpy(state, saved, sizeof state);
    for (WORD m : ffdrive::ModifierKeys(modifiers)) state[m] |= 0x80;
    SetKeyboardState(state);
    HWND target = GetFocus();
    const bool alt = modifiers & kAlt;
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1 | scan | (alt ? (1 << 29) : 0));
    PumpFor(30);
    PostMessageW(GetFocus(), alt ? WM_SYSKEYUP : WM_KEYUP, vk, 1 | scan | (1u << 30) | (1u << 31));
    PumpFor(30);
    SetKeyboardState(saved);
}

void Click(ff::TControl& control, int x, int y) {
    auto* wc = dynamic_cast<ff::TWinControl*>(&control);
    HWND wnd = wc ? wc->Handle() : nullptr;
    RECT r{};
    GetWindowRect(wnd, &r);
    POINT p{x < 0 ? (r.left + r.right) / 2 : r.left + x, y < 0 ? (r.top + r.bottom) / 2 : r.top + y};
    auto in = LeftClickInputs(p);
    // The pointer arrives first, so the press lands on a window that knows it is there.
    SendInput(1, &in[0], sizeof(INPUT));
    SettleInput();
    SendInput(2, &in[1], sizeof(INPUT));
    SettleInput();
}

}  // namespace fftest
