/*
 * Runs the mutation campaign in a worker process and, when that dies, reports and shrinks the
 * input it was reading. Worker and judges are given the name of one progress mapping, which this
 * process keeps open, so the last index written there can still be read after a crash. That index
 * and the campaign yield the failing input again, and judge processes then try the smaller
 * candidates.
 */
#include "tests/mutation/crash_supervisor.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/description/printer.h"
#include "tests/mutation/failure_report.h"
#include "tests/mutation/progress_mapping.h"

namespace tests {

std::wstring WorkerArguments(const SeedRunSettings& settings) {
    // An empty keep folder still takes its place, as "".
    return std::to_wstring(settings.count) + L" " + std::to_wstring(settings.shrinkCandidates) + L" \"" +
           settings.keepFolder.wstring() + L"\"";
}

SeedRunSettings SettingsFromArguments(const char* count, const char* shrinkCandidates, const char* keepFolder) {
    // Takes the values in the order WorkerArguments writes them; a number without digits becomes
    // 0.
    return {std::strtoull(count, nullptr, 10), std::strtoull(shrinkCandidates, nullptr, 10),
            std::filesystem::path(keepFolder)};
}

int CrashSupervisor::Run(const SeedRunSettings& settings) {
    const std::wstring name = ProgressMapping::NameForThisProcess();
    ProgressMapping mapping(name, true);
    RunProgress* progress = mapping.GetSharedWith("a worker");
    if (!progress) return static_cast<int>(kExitNotRun);
    const unsigned long code = RunThisProgramAgain(L"--worker " + name + L" " + std::to_wstring(campaign_.Seed()) +
                                                   L" " + WorkerArguments(settings));
    if (!IsCrash(code)) return static_cast<int>(code);

    // Copied before any judge starts, because the judges use the same mapping and current is reset
    // for each of them.
    const std::int64_t current = progress->current;
    const long long read = progress->read, built = progress->built, refused = progress->refused;
    auto summary = [&] {
        // A worker that got as far as its own summary is not summed up twice. Otherwise the
        // zero-based index gives the count: a crash at 41 prints 42 mutations.
        if (progress->summarized) return;
        std::printf("mutations: %lld, built: %lld, refused: %lld, seed: %llu\n", current >= 0 ? current + 1 : read,
                    built, refused, static_cast<unsigned long long>(campaign_.Seed()));
        std::fflush(stdout);
    };
    const std::string failure = "a crash (exit code " + HexExitCode(code) + ")";
    if (current < 0) {
        std::printf("[mutation] FAILED: %s outside the reading of any input\n", failure.c_str());
        summary();
        return static_cast<int>(kExitFailed);
    }

    // Each list of candidates goes to a judge process, which reads them in turn until one
    // crashes it the same way.
    std::uint64_t asked = 0;
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"ffm", 0, file);
    auto firstCrashing = [&](const std::vector<description::Object>& candidates) -> std::optional<std::size_t> {
        // The budget is checked before a list and charged for the whole of it: with a limit of 100
        // and 90 asked, a list of 20 still runs.
        if (asked >= settings.shrinkCandidates) return std::nullopt;
        asked += candidates.size();
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            // The zero byte ends each candidate, and the enclosing block closes the file before
            // the judge starts.
            for (const auto& candidate : candidates) out << description::Print(candidate) << '\0';
        }
        // Without this reset, a judge that died before reading anything would seem to have crashed
        // at an older index.
        progress->current = -1;
        const unsigned long judged = RunThisProgramAgain(L"--judge " + name + L" \"" + std::wstring(file) + L"\"");
        const std::int64_t at = progress->current;
        // Only the worker's exact exit code counts, so shrinking cannot drift to a different
        // crash.
        if (judged != code || at < 0 || static_cast<std::size_t>(at) >= candidates.size()) return std::nullopt;
        return static_cast<std::size_t>(at);
    };
    const MutationInput input = campaign_.Input(static_cast<std::uint64_t>(current));
    const std::string smallest =
        ReportAndShrink(campaign_, static_cast<std::uint64_t>(current), input, failure, "the worker died reading it",
                        firstCrashing, [] { return std::string(); });
    KeepShrunkFailure(settings.keepFolder, campaign_, static_cast<std::uint64_t>(current), failure, "", smallest);
    DeleteFileW(file);
    summary();
    return static_cast<int>(kExitFailed);
}

}  // namespace tests
