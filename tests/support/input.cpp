#include "input.h"

#include <vector>

#include "framework/application.h"
#include "framework/control.h"
#include "framework/win_control.h"
#include "pump.h"

namespace fftest {

namespace {
INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

std::vector<WORD> ModifierKeys(unsigned modifiers) {
    std::vector<WORD> keys;
    if (modifiers & kCtrl) keys.push_back(VK_CONTROL);
    if (modifiers & kShift) keys.push_back(VK_SHIFT);
    if (modifiers & kAlt) keys.push_back(VK_MENU);
    return keys;
}
}  // namespace

void SettleInput() {
    // Input already queued shows in the queue status; a box it raises is handled inside.
    PumpUntil([] { return HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0; }, 3000);
    PumpFor(30);
}

std::vector<INPUT> KeyStrokeInputs(WORD vk, unsigned modifiers) {
    std::vector<INPUT> inputs;
    const auto mods = ModifierKeys(modifiers);
    for (WORD m : mods) inputs.push_back(KeyInput(m, false));
    inputs.push_back(KeyInput(vk, false));
    inputs.push_back(KeyInput(vk, true));
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) inputs.push_back(KeyInput(*it, true));
    return inputs;
}

void SendKey(WORD vk, unsigned modifiers) {
    std::vector<INPUT> inputs = KeyStrokeInputs(vk, modifiers);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    SettleInput();
}

void PostKey(WORD vk, unsigned modifiers) {
    BYTE saved[256], state[256];
    GetKeyboardState(saved);
    memcpy(state, saved, sizeof state);
    for (WORD m : ModifierKeys(modifiers)) state[m] |= 0x80;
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

std::array<INPUT, 3> LeftClickInputs(POINT p) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    std::array<INPUT, 3> in{};
    for (auto& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = static_cast<LONG>((p.x * 65535LL + sw / 2) / (sw - 1));
        i.mi.dy = static_cast<LONG>((p.y * 65535LL + sh / 2) / (sh - 1));
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    return in;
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
