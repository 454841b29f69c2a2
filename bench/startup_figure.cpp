// Start-up: from CreateProcessW until the focus is in edt1, both programs in turn.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "contender.h"
#include "failures.h"
#include "figures.h"
#include "options.h"
#include "report.h"

namespace bench {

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
    RatioLine("start-up, median", "ms", Median(times[0]), Median(times[1]), 1.10);
    // Start-up under Wine takes a handful of processes (the program, the wineserver, the X
    // server) taking turns; on a busy machine a run waits for a CPU now and then, which
    // adds tens of milliseconds to single runs. The fastest runs show the undisturbed cost.
    std::vector<double> ratios;
    for (size_t i = 0; i < times[0].size() && i < times[1].size(); ++i) ratios.push_back(times[0][i] / times[1][i]);
    std::printf(
        "  %-34s ForceFocus %9.3f ms   baseline %9.3f ms   ratio %.2f\n", "  fastest run",
        *std::min_element(times[0].begin(), times[0].end()), *std::min_element(times[1].begin(), times[1].end()),
        *std::min_element(times[0].begin(), times[0].end()) / *std::min_element(times[1].begin(), times[1].end()));
    std::printf("  %-34s %.2f\n", "  median of the pairs' ratios", Median(ratios));
}

}  // namespace bench
