// How a window answers the system's questions about painting, asked as the system asks
// them and read back from a drawing surface of the test's own.
#pragma once

#include <windows.h>

namespace tests {

// What `parent` answers when asked, with a WM_CTLCOLOR* message, how to paint `child`: the
// colours it leaves on a drawing surface whose text and background colours were
// kUntouchedText and kUntouchedBack before, and the colour of the solid brush it returns.
struct PaintAnswer {
    bool brush = false;  // a solid brush came back
    COLORREF text = 0, back = 0, brushColor = 0;
};
inline constexpr COLORREF kUntouchedText = RGB(1, 2, 3);
inline constexpr COLORREF kUntouchedBack = RGB(4, 5, 6);

// `systemAnswer`: what DefWindowProc answers for `parent` instead of its own procedure.
PaintAnswer AskPaint(HWND parent, UINT message, HWND child, bool systemAnswer = false);

// The colour of the pixel at `at` (client coordinates) after `wnd` has erased its background
// (WM_ERASEBKGND) into a bitmap of its client's size filled with `sentinel` before.
COLORREF ErasedColourAt(HWND wnd, POINT at, COLORREF sentinel = kUntouchedText);

}  // namespace tests
