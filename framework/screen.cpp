/*
 * Asks the screen for its vertical pixels per inch on the first call, with 96 when unreadable.
 */
#include "framework/screen.h"

#include <windows.h>

#include "framework/win32_handles.h"

namespace ff {

int ScreenPixelsPerInch() {
    static const int dpi = [] {
        WindowDC dc(nullptr);
        int v = dc ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 96;
        return v > 0 ? v : 96;
    }();
    return dpi;
}

}  // namespace ff
