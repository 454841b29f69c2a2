// Idle: CPU time and host wake-ups of a started program left alone, with its window active
// and inactive; and its memory after start.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/contender.h"
#include "bench/failures.h"
#include "bench/figures.h"
#include "bench/host_stats.h"
#include "bench/options.h"
#include "bench/other_window.h"
#include "bench/report.h"
#include "harness/drive/window_search.h"

namespace bench {

namespace {

// The idle goals are the baseline's own figure plus a margin. Under Wine a thread's times
// come in clock ticks of 10 ms: one tick more than the baseline is within what that clock
// can tell. The host's account is exact; there, both programs spend their idle time on the
// edit box's blinking caret, with the same requests per blink (both loops take their
// message with GetMessage). What a wake-up costs grows with the machine's load for both
// alike, so the run time's margin is a share of the baseline's own figure (half of it
// again), with 1 ms for a window that hardly wakes; the wake-ups may be 3 % more than the
// baseline's, which is how far the baseline's own runs scatter.
constexpr double kThreadTimeTickMs = 10.0;
constexpr double kRunTimeMarginShare = 0.5;
constexpr double kRunTimeMarginFloorMs = 1.0;
constexpr double kWakeUpMarginShare = 0.03;

struct IdleReading {
    std::vector<double> cpuMs, runMs, wakeUps;
};

// User plus kernel time of the program's threads, in ms (GetProcessTimes is no use for
// another process under Wine 8: it answers with the caller's own times).
double CpuMs(const harness::drive::Program& program) {
    const auto cpu = program.CpuTime();
    return cpu.count() < 0 ? -1 : static_cast<double>(cpu.count()) / 1000.0;
}

// CPU time and wake-ups of `child` over `seconds` in which nothing is done to it. False
// when the program ended meanwhile.
bool MeasureIdle(const harness::drive::Program& child, const std::optional<std::wstring>& host, int seconds,
                 IdleReading& into, bool& procAvailable, OtherWindow* pump = nullptr) {
    const auto before = host ? ReadSchedStat(*host) : std::nullopt;
    const double cpuBefore = CpuMs(child);
    if (pump)
        pump->Pump(static_cast<DWORD>(seconds) * 1000);
    else
        Sleep(static_cast<DWORD>(seconds) * 1000);
    const double cpuAfter = CpuMs(child);
    const auto after = host ? ReadSchedStat(*host) : std::nullopt;
    if (!child.Running()) return false;
    into.cpuMs.push_back(cpuAfter - cpuBefore);
    if (before && after) {
        into.runMs.push_back(after->runMs - before->runMs);
        into.wakeUps.push_back(static_cast<double>(after->slices - before->slices));
    } else {
        procAvailable = false;
    }
    return true;
}

// What one program gave over all its runs.
struct ProgramReading {
    IdleReading active, inactive;
    std::vector<double> privateKb, workingSetKb, windows, anonKb, rssKb;
    std::optional<DWORD> gdi, user;
    DWORD guiError = 0;
    bool procAvailable = true;
};

// Its memory and resources as the system counts them, after start.
void ReadSystemCounts(harness::drive::Program& child, ProgramReading& r) {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(child.Process(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc) &&
        pmc.PrivateUsage) {
        r.privateKb.push_back(static_cast<double>(pmc.PrivateUsage) / 1024.0);
        r.workingSetKb.push_back(static_cast<double>(pmc.WorkingSetSize) / 1024.0);
    }
    SetLastError(0);
    const DWORD gdi = GetGuiResources(child.Process(), GR_GDIOBJECTS);
    const DWORD gdiError = GetLastError();
    SetLastError(0);
    const DWORD user = GetGuiResources(child.Process(), GR_USEROBJECTS);
    const DWORD userError = GetLastError();
    if (gdi && !gdiError) r.gdi = gdi;
    if (user && !userError) r.user = user;
    r.guiError = gdiError ? gdiError : userError;
    // What can be counted from outside instead: the process's windows.
    r.windows.push_back(static_cast<double>(harness::drive::AllWindowsOf(child.Pid()).size()));
}

// Its memory as the host counts it, when its host process was found.
void ReadHostCounts(const std::optional<std::wstring>& host, ProgramReading& r) {
    if (const auto m = host ? ReadHostMemory(*host) : std::nullopt) {
        r.anonKb.push_back(m->anonKb);
        r.rssKb.push_back(m->rssKb);
    }
}

// Its idle time with its window active, then inactive. False (said) when it could not be
// measured.
bool ReadIdle(harness::drive::Program& child, const std::optional<std::wstring>& host, const Contender& program,
              const Options& o, ProgramReading& r) {
    // Active, with the focus in edt1: the edit box's caret blinks.
    if (!MeasureIdle(child, host, o.idleSeconds, r.active, r.procAvailable)) {
        Fail(Label(program) + ": ended while idle");
        return false;
    }
    // Inactive: another window (ours) is the active one, so no caret, nothing to do.
    OtherWindow other;
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    if (!other.Activate() || !GetGUIThreadInfo(child.MainThreadId(), &gi) || gi.hwndActive) {
        Fail(Label(program) + ": its window could not be made inactive");
        return false;
    }
    if (!MeasureIdle(child, host, o.idleSeconds, r.inactive, r.procAvailable, &other)) {
        Fail(Label(program) + ": ended while idle");
        return false;
    }
    return true;
}

// One run of `program`: started, settled for 1 s, read, left idle, closed. False (said) when
// a step failed.
bool MeasureRun(const Contender& program, const Options& o, ProgramReading& r) {
    const auto earlier = HostProcesses(program.path);
    const auto started = Start(program);
    if (!started || !WaitForEdt1(*started, 30000)) {
        Fail(Label(program) + ": did not come up");
        return false;
    }
    harness::drive::Program& child = *started;
    Sleep(1000);
    ReadSystemCounts(child, r);
    const auto host = NewHostProcess(child.Path(), earlier);
    ReadHostCounts(host, r);
    if (!ReadIdle(child, host, program, o, r)) return false;
    return CloseCleanly(child, program);
}

// The idle figures of both programs in one state of the window, against their goals.
void PrintIdleState(bool active, const Options& o, const ProgramReading& ours, const ProgramReading& base) {
    const IdleReading& a = active ? ours.active : ours.inactive;
    const IdleReading& b = active ? base.active : base.inactive;
    std::printf(
        "  %s, %d s:\n",
        active ? "window active, focus in edt1 (its caret blinks)" : "window inactive (another window is active)",
        o.idleSeconds);
    std::printf("    CPU, its threads' times (ms): ForceFocus %s; baseline %s\n", List(a.cpuMs).c_str(),
                List(b.cpuMs).c_str());
    MarginLine("  idle CPU, median", "ms", Median(a.cpuMs), Median(b.cpuMs), kThreadTimeTickMs);
    if (!ours.procAvailable || !base.procAvailable) return;
    std::printf("    run time on a CPU (ms, host): ForceFocus %s; baseline %s\n", List(a.runMs, "%.2f").c_str(),
                List(b.runMs, "%.2f").c_str());
    // The host counts CPU time in nanoseconds; Wine's GetProcessTimes in 10 ms ticks.
    MarginLine("  run time (host), median", "ms", Median(a.runMs), Median(b.runMs),
               std::max(kRunTimeMarginShare * Median(b.runMs), kRunTimeMarginFloorMs));
    std::printf("    wake-ups (host):              ForceFocus %s; baseline %s\n", List(a.wakeUps, "%.0f").c_str(),
                List(b.wakeUps, "%.0f").c_str());
    if (active) {
        // Active, both wake for the caret's blink alone, with the same requests per
        // blink: as often as the baseline, give or take what the host adds.
        const double goal = Median(b.wakeUps) * (1 + kWakeUpMarginShare);
        std::printf("  %-34s ForceFocus %9.0f      baseline %9.0f      goal <= %.0f (baseline + 3 %%): %s\n",
                    "  wake-ups, median", Median(a.wakeUps), Median(b.wakeUps), goal,
                    Median(a.wakeUps) <= goal ? "met" : "MISSED");
    } else {
        std::printf("  %-34s ForceFocus %9.0f      baseline %9.0f\n", "  wake-ups, median", Median(a.wakeUps),
                    Median(b.wakeUps));
    }
}

void PrintIdle(const Options& o, const ProgramReading& ours, const ProgramReading& base) {
    PrintIdleState(true, o, ours, base);
    PrintIdleState(false, o, ours, base);
    if (!ours.procAvailable || !base.procAvailable)
        std::printf("  wake-ups: not available (no host /proc reachable through Z:)\n");
    else
        std::printf("  (host figures: /proc/<pid>/task/*/schedstat, the times each thread got a CPU)\n");
}

void PrintMemory(const ProgramReading& ours, const ProgramReading& base) {
    Heading("Memory after start");
    if (!ours.privateKb.empty() && !base.privateKb.empty()) {
        std::printf("  %-34s ForceFocus %9.0f KiB  baseline %9.0f KiB  ratio %.2f\n", "private bytes, median",
                    Median(ours.privateKb), Median(base.privateKb), Median(ours.privateKb) / Median(base.privateKb));
        std::printf("  %-34s ForceFocus %9.0f KiB  baseline %9.0f KiB\n", "working set, median",
                    Median(ours.workingSetKb), Median(base.workingSetKb));
    } else {
        std::printf(
            "  private bytes: not available under Wine (GetProcessMemoryInfo gives PrivateUsage 0 for\n"
            "                 another process)\n");
    }
    if (!ours.anonKb.empty() && !base.anonKb.empty()) {
        std::printf("  %-34s ForceFocus %9.0f KiB  baseline %9.0f KiB  ratio %.2f\n", "private resident (host RssAnon)",
                    Median(ours.anonKb), Median(base.anonKb), Median(ours.anonKb) / Median(base.anonKb));
        std::printf("  %-34s ForceFocus %9.0f KiB  baseline %9.0f KiB  ratio %.2f\n", "resident (host VmRSS)",
                    Median(ours.rssKb), Median(base.rssKb), Median(ours.rssKb) / Median(base.rssKb));
    }
    if (ours.gdi && ours.user && base.gdi && base.user) {
        std::printf("  %-34s ForceFocus %5lu GDI %5lu USER   baseline %5lu GDI %5lu USER\n", "GetGuiResources",
                    static_cast<unsigned long>(*ours.gdi), static_cast<unsigned long>(*ours.user),
                    static_cast<unsigned long>(*base.gdi), static_cast<unsigned long>(*base.user));
    } else {
        std::printf("  GetGuiResources: not available under Wine (returns 0, last error %lu)\n",
                    static_cast<unsigned long>(ours.guiError));
    }
    std::printf("  %-34s ForceFocus %9.0f      baseline %9.0f\n", "windows of the process", Median(ours.windows),
                Median(base.windows));
}

}  // namespace

// Both programs in turn, o.idleRuns times; the figures once every run is done.
void IdleAndMemory(const Options& o) {
    Heading("Idle and memory: a started program left alone (after 1 s of settling)");
    ProgramReading ours, base;
    for (int run = 0; run < o.idleRuns; ++run) {
        if (!MeasureRun(o.ours, o, ours) || !MeasureRun(o.base, o, base)) return;
    }
    PrintIdle(o, ours, base);
    PrintMemory(ours, base);
}

}  // namespace bench
