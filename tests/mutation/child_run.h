// Starting this same program again as a child process of the mutation run (a worker, a
// judge, a replay), writing where this one writes, so that a crash in it is seen from
// outside and cannot take the run's own report with it.
#pragma once

#include <string>

namespace tests {

// Exit codes of the worker, judge and replay processes; anything else is a crash.
constexpr unsigned long kExitClean = 0;
constexpr unsigned long kExitFailed = 1;
constexpr unsigned long kExitNotRun = 2;

// Runs this program again with `arguments` and waits for it: its exit code, or kExitNotRun
// when it could not be started.
unsigned long RunThisProgramAgain(const std::wstring& arguments);

bool IsCrash(unsigned long exitCode);

// An exit code as the system shows an exception's: 0xC0000005.
std::string HexExitCode(unsigned long exitCode);

}  // namespace tests
