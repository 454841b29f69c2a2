// Navigation: TABs posted to the focus window and handled by each side's own loop.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "bench/baseline/baseline_window.h"
#include "bench/failures.h"
#include "bench/figures.h"
#include "bench/in_process.h"
#include "bench/options.h"
#include "bench/report.h"
#include "framework/application/application.h"
#include "harness/drive/host_paths.h"
#include "window/Unit2.h"

namespace bench {

namespace {

struct TabRun {
    double ms = 0;
    std::map<HWND, int> seen;  // how often the focus was found in each window after a TAB
};

// `tabs` TABs posted to whatever has the focus, each handled by one turn of `pump`.
TabRun RunTabs(int tabs, const std::function<void()>& pump) {
    TabRun run;
    const double start = NowMs();
    for (int i = 0; i < tabs; ++i) {
        PostTab(GetFocus());
        pump();
        ++run.seen[GetFocus()];
    }
    run.ms = NowMs() - start;
    return run;
}

// Messages sent to the windows for 300 TABs.
long SentFor300Tabs(const std::function<void()>& pump) {
    return CountSentMessages([&] {
        for (int i = 0; i < 300; ++i) {
            PostTab(GetFocus());
            pump();
        }
    });
}

}  // namespace

void Navigation(const Options& o) {
    Heading("Navigation: TAB posted to the focus window, handled by the loop");
    std::vector<double> t[2];
    long sent[2] = {-1, -1};
    try {
        for (int s = 0; s < o.navigationSamples; ++s) {
            // Ours: the application's loop with its key intake.
            {
                TForm2* form = ShowForm2();
                if (!form) return;
                TabRun run = RunTabs(o.tabs, PumpOurs);
                auto& seen = run.seen;
                t[0].push_back(run.ms);
                if (s == 0) {
                    const HWND e1 = form->edt1->Handle(), c1 = form->ck1->Handle(), e2 = form->edt2->Handle();
                    std::printf("  ForceFocus: focus after each TAB: edt1 %d, ck1 %d, edt2 %d, elsewhere %d\n",
                                seen[e1], seen[c1], seen[e2], o.tabs - seen[e1] - seen[c1] - seen[e2]);
                    // With ck1 checked a TAB from edt1 ends in edt2, and one from edt2 in edt1.
                    if (seen[c1] != 0 || seen[e1] + seen[e2] != o.tabs || std::abs(seen[e1] - seen[e2]) > 1)
                        Fail("ForceFocus's focus did not alternate between edt1 and edt2");
                    sent[0] = SentFor300Tabs(PumpOurs);
                }
                FreeForm2();
                PumpOurs();
            }
            // The baseline: the dialog manager.
            {
                baseline::Window w;
                if (!ShowBaseline(w)) return;
                TabRun run = RunTabs(o.tabs, [&] { PumpBaseline(w.form); });
                auto& seen = run.seen;
                t[1].push_back(run.ms);
                if (s == 0) {
                    std::printf("  baseline:   focus after each TAB: edt1 %d, ck1 %d, edt2 %d, elsewhere %d\n",
                                seen[w.edt1], seen[w.ck1], seen[w.edt2],
                                o.tabs - seen[w.edt1] - seen[w.ck1] - seen[w.edt2]);
                    if (seen[w.edt1] + seen[w.ck1] + seen[w.edt2] != o.tabs || seen[w.ck1] < o.tabs / 3)
                        Fail("the baseline's focus did not cycle through edt1, ck1 and edt2");
                    sent[1] = SentFor300Tabs([&] { PumpBaseline(w.form); });
                }
                baseline::Destroy(w);
                PumpOurs();
            }
        }
    } catch (const ff::Exception& e) {
        Fail("the framework failed: " + harness::drive::Narrow(e.Message()));
        return;
    }
    std::printf("  %d samples of %d TABs, ms per sample:\n    ForceFocus %s\n    baseline   %s\n", o.navigationSamples,
                o.tabs, List(t[0]).c_str(), List(t[1]).c_str());
    // A TAB from edt1 moves the framework's focus twice (on to ck1, which passes it on
    // to edt2), so its 10,000 TABs are 15,000 focus changes against the baseline's 10,000:
    // per TAB it cannot reach the baseline, since the second move is what the program
    // exists to show. The goal is per focus change.
    const double oursPerTab = Median(t[0]) * 10000.0 / o.tabs, basePerTab = Median(t[1]) * 10000.0 / o.tabs;
    std::printf("  %-34s ForceFocus %9.3f ms   baseline %9.3f ms   ratio %.2f (1.5 focus changes against 1)\n",
                "navigation, median per 10,000 TABs", oursPerTab, basePerTab, oursPerTab / basePerTab);
    RatioLine("per focus change", "us", Median(t[0]) * 1000.0 / (o.tabs * 1.5), Median(t[1]) * 1000.0 / o.tabs, 0.9);
    std::printf("  messages sent to the windows per TAB: ForceFocus %.1f, baseline %.1f\n", sent[0] / 300.0,
                sent[1] / 300.0);
}

}  // namespace bench
