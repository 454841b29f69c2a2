// The brush a control paints its background with, kept for as long as its colour stays.
#pragma once

#include <windows.h>

#include "framework/base/color.h"
#include "framework/base/win32_handles.h"

namespace ff {

class TColorBrush {
public:
    // The brush of `color`: a system colour takes the system's own brush, which follows
    // the user's colour scheme and is never freed; an RGB value gets a brush of its own,
    // made on the first request for that colour and kept until another colour is asked
    // for. Null when no brush could be made.
    HBRUSH For(TColor color);

private:
    TColor color_ = 0;
    UniqueBrush owned_;
};

}  // namespace ff
