// The one drawing surface on which the framework measures text: a memory surface with the
// screen's resolution, made on first use and kept for the rest of the process. Measuring
// needs no window, and a window's or the screen's surface, asked for at every measurement,
// is a round trip to the system each time.
#pragma once

#include <windows.h>

namespace ff {

// The surface, or nullptr when the system cannot make it; nothing is kept then, so the
// next call asks again. Whoever selects an object into it puts the previous one back.
HDC MeasuringSurface();

}  // namespace ff
