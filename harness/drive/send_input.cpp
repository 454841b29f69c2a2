#include "harness/drive/send_input.h"

#include "harness/drive/polling.h"

namespace harness::drive {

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

}  // namespace

std::vector<WORD> ModifierKeys(unsigned modifiers) {
    std::vector<WORD> keys;
    if (modifiers & kCtrl) keys.push_back(VK_CONTROL);
    if (modifiers & kShift) keys.push_back(VK_SHIFT);
    if (modifiers & kAlt) keys.push_back(VK_MENU);
    return keys;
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

std::array<INPUT, 3> LeftClickInputs(POINT p) {
    // Absolute coordinates are 0..65535 across the primary screen.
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

void SendKeyStroke(WORD vk, unsigned modifiers) {
    std::vector<INPUT> inputs = KeyStrokeInputs(vk, modifiers);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickAt(POINT screenPoint) {
    auto in = LeftClickInputs(screenPoint);
    // The pointer arrives first, so the press lands on a window that knows it is there.
    SendInput(1, &in[0], sizeof(INPUT));
    Sleep(30);
    SendInput(2, &in[1], sizeof(INPUT));
}

void ClickCenter(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

bool MakeForeground(HWND wnd) {
    // Under Wine the X focus events of the switch arrive a moment later and may hand the
    // foreground on to the desktop window; so the switch counts only once it has held for
    // a while, and is made again if it did not.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SetForegroundWindow(wnd);
        if (!WaitUntil([&] { return GetForegroundWindow() == wnd; }, 1000)) continue;
        if (!WaitUntil([&] { return GetForegroundWindow() != wnd; }, 300, 10)) return true;
    }
    return false;
}

}  // namespace harness::drive
