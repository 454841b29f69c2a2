#include "framework/base/measuring_surface.h"

namespace ff {

HDC MeasuringSurface() {
    // Never released: the process ends with it, and the system frees it then.
    static HDC surface = nullptr;
    if (!surface) surface = CreateCompatibleDC(nullptr);
    return surface;
}

}  // namespace ff
