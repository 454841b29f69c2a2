#include "crash_supervisor.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/description_printer.h"
#include "failure_report.h"
#include "progress_mapping.h"

namespace fftest {

namespace {

// Runs this program again with `arguments`, writing where this one writes; its exit code,
// or kExitNotRun when it could not be started.
unsigned long RunAgain(const std::wstring& arguments) {
    wchar_t path[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, path, MAX_PATH)) return kExitNotRun;
    std::wstring command = L"\"" + std::wstring(path) + L"\" " + arguments;
    std::fflush(stdout);
    std::fflush(stderr);
    // The child writes to our output: inheritable copies of our standard handles.
    auto inheritable = [](DWORD which) {
        HANDLE copy = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetStdHandle(which), GetCurrentProcess(), &copy, 0, TRUE,
                        DUPLICATE_SAME_ACCESS);
        return ff::UniqueKernelHandle(copy);
    };
    ff::UniqueKernelHandle in = inheritable(STD_INPUT_HANDLE), out = inheritable(STD_OUTPUT_HANDLE),
                           err = inheritable(STD_ERROR_HANDLE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return kExitNotRun;
    ff::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = kExitNotRun;
    GetExitCodeProcess(process.get(), &code);
    return code;
}

bool IsCrash(unsigned long code) { return code != kExitClean && code != kExitFailed && code != kExitNotRun; }

std::string Hex(unsigned long code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", code);
    return text;
}

}  // namespace

int CrashSupervisor::Run(std::uint64_t seconds, std::uint64_t shrinkSeconds) {
    const std::wstring name = ProgressMapping::NameForThisProcess();
    ProgressMapping mapping(name, true);
    RunProgress* progress = mapping.Get();
    if (!progress) {
        std::printf("[mutation] cannot share memory with a worker (error %lu)\n", GetLastError());
        return static_cast<int>(kExitNotRun);
    }
    const unsigned long code =
        RunAgain(L"--worker " + name + L" " + std::to_wstring(campaign_.Seed()) + L" " + std::to_wstring(seconds));
    if (!IsCrash(code)) return static_cast<int>(code);

    const std::int64_t current = progress->current;
    const long long read = progress->read, built = progress->built, refused = progress->refused;
    auto summary = [&] {
        if (progress->summarized) return;
        std::printf("mutations: %lld, built: %lld, refused: %lld, seed: %llu\n", current >= 0 ? current + 1 : read,
                    built, refused, static_cast<unsigned long long>(campaign_.Seed()));
        std::fflush(stdout);
    };
    const std::string failure = "a crash (exit code " + Hex(code) + ")";
    if (current < 0) {
        std::printf("[mutation] FAILED: %s outside the reading of any input\n", failure.c_str());
        summary();
        return static_cast<int>(kExitFailed);
    }

    // Each list of candidates goes to a judge process, which reads them in turn until one
    // crashes it the same way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(shrinkSeconds);
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"ffm", 0, file);
    auto firstCrashing = [&](const std::vector<description::Object>& candidates) -> std::optional<std::size_t> {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (const auto& candidate : candidates) out << description::Print(candidate) << '\0';
        }
        progress->current = -1;
        const unsigned long judged = RunAgain(L"--judge " + name + L" \"" + std::wstring(file) + L"\"");
        const std::int64_t at = progress->current;
        if (judged != code || at < 0 || static_cast<std::size_t>(at) >= candidates.size()) return std::nullopt;
        return static_cast<std::size_t>(at);
    };
    const MutationInput input = campaign_.Input(static_cast<std::uint64_t>(current));
    ReportAndShrink(campaign_, static_cast<std::uint64_t>(current), input, failure, "the worker died reading it",
                    firstCrashing, [] { return std::string(); });
    DeleteFileW(file);
    summary();
    return static_cast<int>(kExitFailed);
}

}  // namespace fftest
