// Facts about the screen that the framework reads once per process.
#pragma once

namespace ff {

// Logical dots per inch of the screen (LOGPIXELSY), read on first use; EOutOfResources
// when it cannot be read (nothing is kept then).
int ScreenPixelsPerInch();

}  // namespace ff
