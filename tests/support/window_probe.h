// Facts read straight from the system windows, measured the way the layout rules state
// them, so a test can compare the framework's result with an expectation it did not make.
#pragma once

#include <windows.h>

#include <ostream>

#include "core/rules/scaling.h"
#include "framework/base/win32_handles.h"
#include "harness/form2/form2_facts.h"

namespace ff::rules {
// Readable failure messages for bounds compared in window tests.
inline void PrintTo(const Bounds& b, std::ostream* os) {
    *os << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}
}  // namespace ff::rules

namespace tests {

// A control's stored bounds (harness/form2/form2_facts.h) as the rules compute with them.
inline ff::rules::Bounds StoredBounds(const harness::form2::ControlFacts& control) {
    return {control.bounds.left, control.bounds.top, control.bounds.width, control.bounds.height};
}

// Bounds of a child window relative to its parent's client area, from the real window.
inline ff::rules::Bounds BoundsInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline SIZE ClientSize(HWND wnd) {
    RECT r{};
    GetClientRect(wnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The font a control window draws with (WM_GETFONT), as a logical font.
inline LOGFONTW FontOfWindow(HWND wnd) {
    LOGFONTW lf{};
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0))) GetObjectW(font, sizeof lf, &lf);
    return lf;
}

// Height of the text "0" in `font` on the drawing surface of `wnd`.
inline int ZeroHeightOn(HWND wnd, HFONT font) {
    SIZE size{};
    const ff::WindowDC dc(wnd);
    const ff::SelectedObject selected(dc.get(), font);
    GetTextExtentPoint32W(dc.get(), L"0", 1, &size);
    return size.cy;
}

// A plain top-level window of the test's own (not a framework form), to take the
// activation away from the form or to sit beside it; shown without being activated.
// Destroy it with DestroyWindow.
inline HWND CreateTopLevel(const wchar_t* title, bool visible = true) {
    static const ATOM cls = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"FFTestTopLevel";
        return RegisterClassW(&wc);
    }();
    if (!cls) return nullptr;
    HWND wnd = CreateWindowExW(0, L"FFTestTopLevel", title, WS_OVERLAPPEDWINDOW, 600, 500, 300, 200, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (wnd && visible) ShowWindow(wnd, SW_SHOWNOACTIVATE);
    return wnd;
}

}  // namespace tests
