#include "report.h"

#include <algorithm>
#include <cstdio>

#include "host_paths.h"

namespace bench {

namespace {
bool g_failed = false;
}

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

std::string Label(const Contender& contender) { return ffdrive::Narrow(contender.name); }

void Heading(const char* title) {
    std::printf("\n== %s\n", title);
    std::fflush(stdout);
}

void RatioLine(const char* what, const char* unit, double ours, double base, double goal) {
    const double ratio = base > 0 ? ours / base : 0;
    std::printf("  %-34s ForceFocus %9.3f %s   baseline %9.3f %s   ratio %.2f   goal <= %.2f: %s\n", what, ours,
                unit, base, unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
    std::fflush(stdout);
}

void Fail(const std::string& what) {
    std::printf("  MEASUREMENT FAILED: %s\n", what.c_str());
    std::fflush(stdout);
    g_failed = true;
}

bool AnyFailed() { return g_failed; }

}  // namespace bench
