/*
 * Reduces samples to a median and prints figures in aligned columns with a verdict against a goal.
 * Headings and verdict lines are flushed at once, so they show while a long measurement runs.
 */
#include "bench/report.h"

#include <algorithm>
#include <cstdio>

namespace bench {

// Sorts its own copy, leaving the caller's order alone. An even count averages the middle two: 4,
// 1, 3, 2 gives 2.5. No samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string List(const std::vector<double>& v, const char* format) {
    std::string out;
    char buffer[32];
    for (double x : v) {
        std::snprintf(buffer, sizeof buffer, format, x);
        if (!out.empty()) out += ' ';
        out += buffer;
    }
    return out;
}

void Heading(const char* title) {
    std::printf("\n== %s\n", title);
    std::fflush(stdout);
}

void RatioLine(const char* what, const char* unit, double ours, double base, double goal) {
    const double ratio = base > 0 ? ours / base : 0;
    std::printf("  %-34s ForceFocus %9.3f %s   baseline %9.3f %s   ratio %.2f   goal <= %.2f: %s\n", what, ours, unit,
                base, unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
    std::fflush(stdout);
}

void MarginLine(const char* what, const char* unit, double ours, double base, double margin) {
    char ratio[16] = "-";
    if (base > 0) std::snprintf(ratio, sizeof ratio, "%.2f", ours / base);
    // The verdict compares amounts, not the ratio, so it also holds for a zero baseline: 0.3
    // against 0 with a margin of 0.5 is met, and the ratio prints as a dash.
    std::printf("  %-34s ForceFocus %9.3f %s   baseline %9.3f %s   ratio %s   goal <= baseline + %.2f %s: %s\n", what,
                ours, unit, base, unit, ratio, margin, unit, ours <= base + margin ? "met" : "MISSED");
    std::fflush(stdout);
}

}  // namespace bench
