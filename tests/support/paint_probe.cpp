/*
 * Asks a window how it paints by handing it a memory device context and reading the results back
 * with GDI calls, so no screen pixel is touched. AskPaint marks the context with known colours,
 * sends the question, then inspects colours and brush; ErasedColourAt does the same with a bitmap
 * and the background erase.
 */
#include "tests/support/paint_probe.h"

#include "framework/base/win32_handles.h"

namespace tests {

namespace {
struct MemoryDCTraits {
    static void Close(HDC dc) { DeleteDC(dc); }
};
using UniqueMemoryDC = ff::UniqueHandle<HDC, MemoryDCTraits>;
}  // namespace

PaintAnswer AskPaint(HWND parent, UINT message, HWND child, bool systemAnswer) {
    const UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    SetTextColor(dc.get(), kUntouchedText);
    SetBkColor(dc.get(), kUntouchedBack);
    const auto wp = reinterpret_cast<WPARAM>(dc.get());
    const auto lp = reinterpret_cast<LPARAM>(child);
    const auto brush = reinterpret_cast<HBRUSH>(systemAnswer ? DefWindowProcW(parent, message, wp, lp)
                                                             : SendMessageW(parent, message, wp, lp));
    PaintAnswer a;
    a.text = GetTextColor(dc.get());
    a.back = GetBkColor(dc.get());
    LOGBRUSH lb{};
    // GetObjectW returns the bytes it wrote, so a null or non-brush answer fails here and leaves
    // brushColor at 0.
    a.brush = brush && GetObjectW(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID;
    a.brushColor = lb.lbColor;
    return a;
}

COLORREF ErasedColourAt(HWND wnd, POINT at, COLORREF sentinel) {
    RECT client{};
    GetClientRect(wnd, &client);
    const ff::WindowDC screen(nullptr);
    const UniqueMemoryDC dc(CreateCompatibleDC(screen.get()));
    // A new memory context holds a monochrome bitmap, so compatibility is taken from the screen's
    // context to keep colours.
    const ff::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    const ff::SelectedObject selected(dc.get(), bitmap.get());
    const ff::UniqueBrush fill(CreateSolidBrush(sentinel));
    FillRect(dc.get(), &client, fill.get());
    SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
    return GetPixel(dc.get(), at.x, at.y);
}

}  // namespace tests
