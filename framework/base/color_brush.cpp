/*
 * Serves background brushes, with a one-entry cache for RGB colours.
 */
#include "framework/base/color_brush.h"

namespace ff {

HBRUSH TColorBrush::For(TColor color) {
    if (IsSystemColor(color)) return GetSysColorBrush(SystemColorIndex(color));
    // The null test covers black: color_ starts at 0 before any brush exists.
    if (!owned_ || color_ != color) {
        UniqueBrush made(CreateSolidBrush(ColorToRGB(color)));
        if (!made) return nullptr;
        owned_ = std::move(made);
        color_ = color;
    }
    return owned_.get();
}

}  // namespace ff
