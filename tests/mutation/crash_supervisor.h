// The mutation run of one seed as two processes: this one starts a worker (this program
// again) that reads the inputs, and stays outside it. A worker that crashes cannot report
// or shrink its own input; this process can, from the input number the worker left in
// shared memory: it makes the same input again, and shrinks it by having judge processes
// read candidates until one crashes the same way.
#pragma once

#include <cstdint>
#include <filesystem>

#include "tests/mutation/child_run.h"
#include "tests/mutation/mutation_campaign.h"

namespace tests {

// How a run of one seed goes: `count` inputs, a failure shrunk with at most
// `shrinkCandidates` candidates read, and the shrunk failure written into `keepFolder`
// (scripts/explore) unless that is empty.
struct SeedRunSettings {
    std::uint64_t count = 0;
    std::uint64_t shrinkCandidates = 0;
    std::filesystem::path keepFolder;
};

class CrashSupervisor {
public:
    explicit CrashSupervisor(const MutationCampaign& campaign) : campaign_(campaign) {}

    // Runs the worker; returns the exit code of the whole run: 0 clean, 1 a failure
    // (reported by the worker, or here for a crash), 2 the run could not be made.
    int Run(const SeedRunSettings& settings);

private:
    const MutationCampaign& campaign_;
};

// The arguments that hand `settings` to a worker, and back.
std::wstring WorkerArguments(const SeedRunSettings& settings);
SeedRunSettings SettingsFromArguments(const char* count, const char* shrinkCandidates, const char* keepFolder);

}  // namespace tests
