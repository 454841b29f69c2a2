// Fails each failure point of an operation in turn: after a first run that fills what the
// process fills once, a clean run counts the points it passes, then the operation runs
// once per point with that point armed, and once more without any.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/failure_points/failure_points.h"

namespace tests::failure_points {

// The point armed for a run: its `k`-th pass fails. None (point -1) for a clean run.
struct Armed {
    PointId point = -1;
    long k = 0;
    bool Any() const { return point >= 0; }
};

struct SweepResult {
    long points = 0;       // failure points counted by the clean run
    long systemCalls = 0;  // of them, calls of system functions
    long runs = 0;
    long fired = 0;                    // runs in which the armed point was reached
    std::vector<std::string> unclean;  // "point:k: what went wrong"
    double seconds = 0;
};

class FailureSweep {
public:
    // `attempt` runs the operation once with the given point armed, its counted part
    // inside a FailurePoints::Session, and says what went wrong, or nothing. Its own checks
    // stay outside the session or under a FailurePoints::Pause.
    using Attempt = std::function<std::string(const Armed&)>;

    // Runs the first run, the clean count, every point and the last clean run, and prints
    // the figures under `name`.
    static SweepResult Run(const char* name, const Attempt& attempt);
};

}  // namespace tests::failure_points
