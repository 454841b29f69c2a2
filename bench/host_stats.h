// What the host (Linux) knows of a program under Wine, read through Wine's Z: drive:
// its resident memory and how often its threads got a CPU (each time, a wake-up).
#pragma once

#include <optional>
#include <set>
#include <string>

namespace bench {

// The host processes (as Z:\proc\<pid>) of the program at `windowsPath`, run in our Wine
// prefix.
std::set<std::wstring> HostProcesses(const std::wstring& windowsPath);
// The one host process of the program at `windowsPath` that is not in `before`, or nothing
// (none, or more than one to tell apart).
std::optional<std::wstring> NewHostProcess(const std::wstring& windowsPath, const std::set<std::wstring>& before);

// Resident memory of a host process as its status file gives it (kB).
struct HostMemory {
    double anonKb = 0, rssKb = 0;
};
std::optional<HostMemory> ReadHostMemory(const std::wstring& procDir);

// Run time and number of times on a CPU (each one a wake-up), summed over the threads.
struct SchedStat {
    double runMs = 0;
    unsigned long long slices = 0;
    int threads = 0;
};
std::optional<SchedStat> ReadSchedStat(const std::wstring& procDir);

}  // namespace bench
