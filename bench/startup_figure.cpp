// Start-up: from CreateProcessW until the focus is in edt1, both programs in turn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/contender.h"
#include "bench/failures.h"
#include "bench/figures.h"
#include "bench/options.h"
#include "bench/report.h"

namespace bench {

namespace {
constexpr double kStartUpGoal = 1.03;
}  // namespace

void StartUp(const Options& o) {
    Heading("Start-up: CreateProcessW until the focus is in edt1 (GetGUIThreadInfo, polled every ms)");
    std::vector<double> times[2];
    const Contender* programs[2] = {&o.ours, &o.base};
    // One pair first to warm the file cache and Wine's own start-up, not counted.
    for (int pair = -1; pair < o.pairs; ++pair) {
        // Alternate which of the two goes first, so that a drift of the machine's load
        // favours neither.
        for (int k = 0; k < 2; ++k) {
            const int which = (pair & 1) ? 1 - k : k;
            const auto child = Start(*programs[which]);
            if (!child) return;
            const auto ms = WaitForEdt1(*child, 30000);
            if (!ms) {
                Fail(Label(*programs[which]) + ": the focus never reached edt1");
                return;
            }
            if (!CloseCleanly(*child, *programs[which])) return;
            if (pair >= 0) times[which].push_back(*ms);
        }
    }
    std::printf("  ForceFocus.exe (ms): %s\n", List(times[0]).c_str());
    std::printf("  baseline.exe   (ms): %s\n", List(times[1]).c_str());
    std::printf("  %-34s ForceFocus %9.3f ms   baseline %9.3f ms\n", "  medians of the runs", Median(times[0]),
                Median(times[1]));
    // The figure is the median of the pairs' ratios: both runs of a pair share whatever
    // the machine was doing at that moment, which a ratio of two separate medians does not
    // cancel. Its spread says how far another run of the same tree may land: the ranks
    // n/2 -+ 0.98 sqrt(n) of the sorted ratios bound the median with 95 % confidence.
    std::vector<double> ratios;
    for (size_t i = 0; i < times[0].size() && i < times[1].size(); ++i) ratios.push_back(times[0][i] / times[1][i]);
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    const double n = static_cast<double>(ratios.size());
    const double half = 0.98 * std::sqrt(n);
    const auto rank = [&](double r) { return ratios[static_cast<size_t>(std::clamp(r, 0.0, n - 1))]; };
    const double low = rank(std::floor(n / 2 - half)), high = rank(std::ceil(n / 2 + half) - 1);
    const double median = Median(ratios);
    std::printf("  %-34s %.3f   goal <= %.2f: %s\n", "start-up, median of the pairs' ratios", median, kStartUpGoal,
                median <= kStartUpGoal ? "met" : "MISSED");
    std::printf("  %-34s %.3f to %.3f (95 %% for the median, %d pairs); quartiles %.3f to %.3f\n", "  spread", low,
                high, static_cast<int>(ratios.size()), rank(n / 4), rank(3 * n / 4));
}

}  // namespace bench
