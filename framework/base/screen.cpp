#include "framework/base/screen.h"

#include <windows.h>

#include "core/exceptions.h"
#include "framework/base/win32_handles.h"

namespace ff {

int ScreenPixelsPerInch() {
    // Kept once read; a failed read is the caller's failure and keeps nothing, so the next
    // call reads again (a throw leaves the static uninitialised).
    static const int dpi = [] {
        WindowDC dc(nullptr);
        const int v = dc ? GetDeviceCaps(dc.get(), LOGPIXELSY) : 0;
        if (v <= 0) throw EOutOfResources(L"Cannot read the screen's resolution: out of system resources");
        return v;
    }();
    return dpi;
}

}  // namespace ff
