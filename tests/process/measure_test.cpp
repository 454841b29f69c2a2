// Two figures of the built program, printed for the record: how long it takes from process
// start until the window is up with the focus in edt1, and how much CPU it uses while
// nothing happens. The bounds only catch the absurd (a hang, a polling loop); the figures
// themselves are what matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "harness/drive/driven_program.h"
#include "harness/drive/form2_windows.h"
#include "harness/drive/window_search.h"
#include "harness/form2/form2_facts.h"

namespace tests::process {
namespace {

using namespace harness::drive;

using std::chrono::duration;
using std::chrono::steady_clock;
using Millis = duration<double, std::milli>;

// Polls the program's GUI thread every millisecond until the focus is in edt1; returns
// the window, or null when that did not happen within `timeoutMs`.
HWND WaitForFocusInEdt1(const Program& program, DWORD timeoutMs) {
    return program.WaitForFocusWhere(
        [](HWND focus) {
            if (ClassOf(focus) != harness::form2::kEdt1.className) return false;
            HWND form = GetAncestor(focus, GA_ROOT);
            return IsWindowVisible(form) && FindForm2Windows(form).edt1 == focus;
        },
        timeoutMs);
}

void CloseAndExpectCleanExit(Program& program) {
    HWND form = program.WaitForForm(0);
    ASSERT_TRUE(form);
    ASSERT_TRUE(PostMessageW(form, WM_CLOSE, 0, 0));
    const auto code = program.WaitForExit(10000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

TEST(Measure, StartUpTime) {
    constexpr int kRuns = 5;
    std::vector<double> startUp, cpu;
    for (int run = 0; run < kRuns; ++run) {
        Program program(L"ForceFocus.exe");
        HWND edt1 = WaitForFocusInEdt1(program, 20000);
        const auto reached = steady_clock::now();
        ASSERT_TRUE(edt1) << "run " << run + 1 << ": the focus never reached edt1";
        startUp.push_back(Millis(reached - program.Started()).count());
        cpu.push_back(program.CpuTime().count() / 1000.0);
        CloseAndExpectCleanExit(program);
    }
    std::vector<double> sorted = startUp;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[kRuns / 2];
    std::printf("start-up, process start to focus in edt1 (ms):");
    for (double t : startUp) std::printf(" %.1f", t);
    std::printf("; median %.1f ms\n", median);
    std::printf("CPU time of the program by then (ms):");
    for (double t : cpu) std::printf(" %.1f", t);
    std::printf("\n");
    RecordProperty("startup_median_ms", static_cast<int>(median + 0.5));
    EXPECT_LT(median, 10000.0) << "start-up takes absurdly long";
}

TEST(Measure, IdleCpuTime) {
    // The pointer rests outside the window, wherever an earlier test left it. Still on the
    // window, it cost 260-310 ms here against 10 ms, and as much for the benchmark's
    // baseline window, made with the system's calls alone: the system's work for its
    // controls under the pointer, which would make this figure judge where the pointer is.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    Program program(L"ForceFocus.exe");
    ASSERT_TRUE(WaitForFocusInEdt1(program, 20000)) << "the focus never reached edt1";
    // Let the first paint and the start-up messages drain.
    Sleep(1000);
    const auto before = program.CpuTime();
    const auto t0 = steady_clock::now();
    Sleep(10000);
    const auto after = program.CpuTime();
    const double seconds = duration<double>(steady_clock::now() - t0).count();
    ASSERT_TRUE(program.Running());
    // A reading of zero for the start-up itself would mean the figure below proves nothing.
    ASSERT_GT(before.count(), 0) << "the program's CPU time cannot be read";
    const double idleMs = (after - before).count() / 1000.0;
    std::printf("CPU time during start-up: %.1f ms; over %.1f idle seconds: %.1f ms\n", before.count() / 1000.0,
                seconds, idleMs);
    RecordProperty("idle_cpu_us", static_cast<int>((after - before).count()));
    EXPECT_LT(idleMs, 100.0) << "the program works while idle: its loop polls";
    CloseAndExpectCleanExit(program);
}

}  // namespace
}  // namespace tests::process
