#include "core/rules/scaling.h"

#include <climits>
#include <cstdint>

namespace ff::rules {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    bool negative = (product < 0) != (c < 0);
    // Magnitudes in unsigned arithmetic: |INT_MIN * INT_MIN| and |INT_MIN| both fit.
    std::uint64_t p = product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    std::uint64_t d =
        c < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(c)) : static_cast<std::uint64_t>(c);
    std::uint64_t q = (p + d / 2) / d;  // halves round up in magnitude, i.e. away from zero
    std::int64_t result = negative ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
    if (result < INT_MIN || result > INT_MAX) return -1;
    return static_cast<int>(result);
}

namespace {

// Edges and extents come from description text; sums and differences of hostile values are
// kept defined (saturated, then wrapped) rather than meaningful.
int ScaledExtent(int origin, int extent, int scaledOrigin, int m, int d) {
    std::int64_t edge = static_cast<std::int64_t>(origin) + extent;
    if (edge > INT_MAX) edge = INT_MAX;
    if (edge < INT_MIN) edge = INT_MIN;
    return static_cast<int>(static_cast<std::int64_t>(MulDiv(static_cast<int>(edge), m, d)) - scaledOrigin);
}

}  // namespace

Bounds ScaleBounds(const Bounds& b, int m, int d) {
    Bounds r;
    r.left = MulDiv(b.left, m, d);
    r.top = MulDiv(b.top, m, d);
    // Scale the far edges, not the extents, so neighbouring controls stay flush.
    r.width = ScaledExtent(b.left, b.width, r.left, m, d);
    r.height = ScaledExtent(b.top, b.height, r.top, m, d);
    return r;
}

}  // namespace ff::rules
