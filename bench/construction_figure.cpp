// Construction: building Form2 from its description with all its control windows and
// freeing it, in process, against creating and destroying the baseline's window.
#include <windows.h>

#include <cstdio>
#include <functional>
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

void Construction(const Options& o) {
    Heading("Construction: build and free the window with all its control windows, in process");
    auto ours = [] {
        MakeForm2()->CreateAllHandles();
        FreeForm2();
    };
    // The same window made directly; the second variant also gives it the application's
    // icon as its own (WM_SETICON), to show what an icon given to each window would cost:
    // the framework's windows show their class's icon instead.
    bool baseOk = true;
    auto baseWith = [&baseOk](HICON icon) {
        baseline::Window w;
        baseOk = baseline::Create(Instance(), w, false, icon) && baseOk;
        baseline::Destroy(w);
    };
    const HICON icon = ff::Application->Icon();
    const std::function<void()> sides[3] = {ours, [&] { baseWith(nullptr); }, [&] { baseWith(icon); }};
    try {
        for (int i = 0; i < 20; ++i)
            for (const auto& side : sides) side();
        PumpOurs();
        std::vector<double> t[3];
        for (int s = 0; s < o.constructionSamples; ++s) {
            for (int which = 0; which < 3; ++which) {
                const double start = NowMs();
                for (int i = 0; i < o.constructionIterations; ++i) sides[which]();
                t[which].push_back((NowMs() - start) / o.constructionIterations);
                PumpOurs();
            }
        }
        if (!baseOk) {
            Fail("the baseline window could not be created");
            return;
        }
        std::printf("  %d samples of %d windows, ms per window:\n", o.constructionSamples, o.constructionIterations);
        std::printf("    ForceFocus          %s\n", List(t[0], "%.3f").c_str());
        std::printf("    baseline            %s\n", List(t[1], "%.3f").c_str());
        std::printf("    baseline with icon  %s\n", List(t[2], "%.3f").c_str());
        RatioLine("construction, median", "ms", Median(t[0]), Median(t[1]), 1.10);
        std::printf("  %-34s ForceFocus %9.3f ms   baseline %9.3f ms   ratio %.2f (the icon alone: %.3f ms)\n",
                    "  against the baseline with icon", Median(t[0]), Median(t[2]), Median(t[0]) / Median(t[2]),
                    Median(t[2]) - Median(t[1]));
        const long sentOurs = CountSentMessages(sides[0]);
        const long sentBase = CountSentMessages(sides[1]);
        PumpOurs();
        std::printf("  messages sent to the windows per construction: ForceFocus %ld, baseline %ld\n", sentOurs,
                    sentBase);
    } catch (const ff::Exception& e) {
        Fail("the framework failed: " + harness::drive::Narrow(e.Message()));
    }
}

}  // namespace bench
