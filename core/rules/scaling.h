// Integer scaling as the system does it, and the load-time scaling of a control's bounds.
#pragma once

namespace ff::rules {

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0 or the
// result does not fit (the system's MulDiv).
int MulDiv(int a, int b, int c);

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Bounds&) const = default;
};

// Load-time scaling of a control's stored bounds by m/d, keeping right and bottom edges
// on the scaled grid.
Bounds ScaleBounds(const Bounds& b, int m, int d);

}  // namespace ff::rules
