// Requests per phase: the work of the other figures, a fixed number of times each, between
// two marks that a trace of the wineserver's requests shows (./benchmark --requests runs
// the server with WINEDEBUG=+server, and bench/count_requests counts what lies between).
// Every step of a program under Wine that the system must know of is such a request, so
// the counts say where a difference in time comes from, and they do not vary with the load.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/baseline/baseline_window.h"
#include "bench/contender.h"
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

constexpr int kConstructions = 20;
constexpr int kTabs = 300;
constexpr int kIdleSeconds = 5;

// A mark in the trace: an atom's name travels to the server with its request. `whose` is
// "own" for work done on this thread, "others" for work of the started program (and of
// the system's processes on its behalf); `count` is what the phase is divided by.
void Mark(const char* whose, int count, const std::string& phase, const char* edge) {
    const std::string text = std::string("ff-mark ") + whose + " " + std::to_string(count) + " " + phase + " " + edge;
    const std::wstring name(text.begin(), text.end());
    if (ATOM atom = GlobalAddAtomW(name.c_str())) GlobalDeleteAtom(atom);
}

// Start-up until the focus is in edt1, then idle with the window active (its caret blinks).
bool StartAndIdle(const Contender& program) {
    const std::string name = Label(program);
    Mark("others", 1, "start-up " + name, "begin");
    const auto child = Start(program);
    if (!child) return false;
    if (!WaitForEdt1(*child, 30000)) {
        Fail(name + ": the focus never reached edt1");
        return false;
    }
    Mark("others", 1, "start-up " + name, "end");
    Sleep(1000);
    Mark("others", kIdleSeconds, "idle-second " + name, "begin");
    Sleep(kIdleSeconds * 1000);
    Mark("others", kIdleSeconds, "idle-second " + name, "end");
    return CloseCleanly(*child, program);
}

}  // namespace

void RequestPhases(const Options& o) {
    Heading("Requests per phase: marks in the wineserver's trace (counted by bench/count_requests)");
    for (const Contender* program : {&o.ours, &o.base})
        if (!StartAndIdle(*program)) return;

    try {
        // Construction, after a few of each to fill what a process fills once.
        auto ours = [] {
            MakeForm2()->CreateAllHandles();
            FreeForm2();
        };
        auto base = [] {
            baseline::Window w;
            const bool made = baseline::Create(Instance(), w, false);
            baseline::Destroy(w);
            if (!made) Fail("the baseline window could not be created");
        };
        for (int i = 0; i < 5; ++i) {
            ours();
            base();
        }
        PumpOurs();
        Mark("own", kConstructions, "construction ForceFocus.exe", "begin");
        for (int i = 0; i < kConstructions; ++i) ours();
        Mark("own", kConstructions, "construction ForceFocus.exe", "end");
        PumpOurs();
        Mark("own", kConstructions, "construction baseline.exe", "begin");
        for (int i = 0; i < kConstructions; ++i) base();
        Mark("own", kConstructions, "construction baseline.exe", "end");
        PumpOurs();

        // TABs, each handled by its side's own loop, as the navigation figure does.
        if (!ShowForm2()) return;
        Mark("own", kTabs, "TAB ForceFocus.exe", "begin");
        for (int i = 0; i < kTabs; ++i) {
            PostTab(GetFocus());
            PumpOurs();
        }
        Mark("own", kTabs, "TAB ForceFocus.exe", "end");
        FreeForm2();
        PumpOurs();

        baseline::Window w;
        if (!ShowBaseline(w)) return;
        Mark("own", kTabs, "TAB baseline.exe", "begin");
        for (int i = 0; i < kTabs; ++i) {
            PostTab(GetFocus());
            PumpBaseline(w.form);
        }
        Mark("own", kTabs, "TAB baseline.exe", "end");
        baseline::Destroy(w);
        PumpOurs();
    } catch (const ff::Exception& e) {
        Fail("the framework failed: " + harness::drive::Narrow(e.Message()));
    }
    std::printf("  marks set: start-up, %d idle seconds, %d constructions, %d TABs, each side\n", kIdleSeconds,
                kConstructions, kTabs);
}

}  // namespace bench
