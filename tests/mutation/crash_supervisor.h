// The mutation run as two processes: this one starts a worker (this program again) that
// reads the inputs, and stays outside it. A worker that crashes cannot report or shrink its
// own input; this process can, from the input number the worker left in shared memory: it
// makes the same input again, and shrinks it by having judge processes read candidates
// until one crashes the same way.
#pragma once

#include <cstdint>

#include "mutation_campaign.h"

namespace fftest {

class CrashSupervisor {
public:
    explicit CrashSupervisor(const MutationCampaign& campaign) : campaign_(campaign) {}

    // Runs the worker for `seconds`; returns the exit code of the whole run: 0 clean, 1 a
    // failure (reported by the worker, or here for a crash), 2 the run could not be made.
    int Run(std::uint64_t seconds, std::uint64_t shrinkSeconds);

private:
    const MutationCampaign& campaign_;
};

// Exit codes of the worker and judge processes; anything else is a crash.
constexpr unsigned long kExitClean = 0;
constexpr unsigned long kExitFailed = 1;
constexpr unsigned long kExitNotRun = 2;

}  // namespace fftest
