/*
 * Drives an operation through its failure points by calling the attempt again and again and
 * collecting what it reports. The passes left by the second clean attempt set the bounds of the
 * loop that arms point p at pass k. The attempt has to open its own session, because Run never
 * calls Begin and only reads the counts left behind.
 */
#include "tests/failure_points/failure_sweep.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/failure_points/system_call_failures.h"

namespace tests::failure_points {

namespace {
// FF_FAILURE_VERBOSE=1 prints each point before its run, so that a run that never comes
// back still names its point.
bool Verbose() {
    // Unset, empty or starting with 0 means quiet.
    const char* v = std::getenv("FF_FAILURE_VERBOSE");
    return v && *v && *v != '0';
}
}  // namespace

SweepResult FailureSweep::Run(const char* name, const Attempt& attempt) {
    SystemCallFailures::Install();
    SweepResult result;
    const auto start = std::chrono::steady_clock::now();

    // A first run fills what the process fills once (tables, system caches); the second
    // counts the points.
    attempt(Armed{});
    const std::string clean = attempt(Armed{});
    if (!clean.empty()) result.unclean.push_back("(no failure): " + clean);
    // Copied now because the next session's Begin zeroes the counters, while the loop below still
    // needs the clean run's numbers.
    std::vector<long> passes(static_cast<size_t>(FailurePoints::Count()));
    for (PointId p = 0; p < FailurePoints::Count(); ++p) {
        passes[static_cast<size_t>(p)] = FailurePoints::Passes(p);
        result.points += FailurePoints::Passes(p);
        if (p != SystemCallFailures::AllocationPoint()) result.systemCalls += FailurePoints::Passes(p);
    }

    for (PointId p = 0; p < FailurePoints::Count(); ++p) {
        // A point passed twice in the clean run gets two runs, k = 1 and k = 2; a point never
        // passed gets none.
        for (long k = 1; k <= passes[static_cast<size_t>(p)]; ++k) {
            if (Verbose()) {
                std::printf("[ failures ] %s: %s:%ld\n", name, FailurePoints::Name(p), k);
                std::fflush(stdout);
            }
            // Needed before each run: the end of a session disarms, and Arm clears the fired flag,
            // so Fired below speaks of this run alone.
            FailurePoints::Arm(p, k);
            const std::string wrong = attempt(Armed{p, k});
            ++result.runs;
            // A run that passes the point fewer than k times never fires, so fired can stay below
            // runs.
            if (FailurePoints::Fired()) ++result.fired;
            if (!wrong.empty()) {
                result.unclean.push_back(std::string(FailurePoints::Name(p)) + ":" + std::to_string(k) + ": " + wrong);
                std::printf("[ failures ] %s: not clean: %s\n", name, result.unclean.back().c_str());
                std::fflush(stdout);
            }
        }
    }
    // Covers an attempt that ended no session, which would leave the last point armed for the
    // closing clean run.
    FailurePoints::Disarm();
    // And after all of them, the operation still runs as it did at first.
    const std::string after = attempt(Armed{});
    if (!after.empty()) result.unclean.push_back("(no failure, after the others): " + after);

    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "[ failures ] %s: failure points: %ld (%ld system calls, %ld allocations); %ld runs, %ld reached "
        "their point, %zu not clean; %.1f s\n",
        name, result.points, result.systemCalls, result.points - result.systemCalls, result.runs, result.fired,
        result.unclean.size(), result.seconds);
    std::string each;
    for (PointId p = 0; p < FailurePoints::Count(); ++p)
        if (passes[static_cast<size_t>(p)])
            each += (each.empty() ? "" : ", ") + std::string(FailurePoints::Name(p)) + " " +
                    std::to_string(passes[static_cast<size_t>(p)]);
    std::printf("[ failures ] %s: passes: %s\n", name, each.c_str());
    std::fflush(stdout);
    return result;
}

}  // namespace tests::failure_points
