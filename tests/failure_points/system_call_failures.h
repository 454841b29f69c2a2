// Failure points at the system functions the framework calls to get windows, window
// classes, fonts, drawing surfaces, bitmaps, icons, resources, message boxes and COM/OLE.
//
// The framework is a static library linked into the executable, so each of its calls goes
// through the executable's import table. Install swaps a counting wrapper into each
// function's slot there; armed, the wrapper returns the function's documented failure
// value and sets its last error instead of calling it. Releasing functions (DestroyWindow,
// DeleteObject, ReleaseDC...) and queries that fail only on a bad argument are left alone:
// their failure is no shortage the program could meet.
#pragma once

#include "tests/failure_points/failure_points.h"

namespace tests::failure_points {

class SystemCallFailures {
public:
    // Defines the points (the functions, then "alloc") and patches the import table of
    // this executable, once. Returns how many of the functions it imports.
    static int Install();
    // Point ids 0 .. FunctionCount()-1 are the functions, in the order of their names.
    static int FunctionCount();
    // The point of the allocation hook: the one after the functions.
    static PointId AllocationPoint() { return FunctionCount(); }
    // Whether this executable imports the function of `point` (and so can fail it).
    static bool Imported(PointId point);
};

}  // namespace tests::failure_points
