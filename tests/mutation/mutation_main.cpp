// window_reader_mutation: grammar-aware mutation through the real description reader.
//
// Each input is a start description (the program's own, a seed of the fuzzer, a faulty
// description of the process tests) parsed into a tree, changed by one to four mutations,
// printed back to text and read on a real form as the program reads its own. It must
// give the whole window, with the links its last stored LinkedControls says, which frees
// cleanly; or a framework failure naming a line and a column that leaves no window, GDI
// object or component behind. Anything else fails the run, and the input is shrunk to the
// smallest description that still fails the same way, printed in full.
//
// The run lasts FF_MUTATION_SECONDS (default 30) and ends with one line:
//   mutations: N, built: B, refused: R, seed: S
// (N descriptions read). FF_MUTATION_SEED=S replays a run; FF_MUTATION_SHRINK_SECONDS
// (default 120) bounds the shrinking.
//
// Modes (the second and third are started by the first):
//   window_reader_mutation                         supervisor: starts a worker, catches a crash
//   window_reader_mutation --worker MAP SEED SECS  reads inputs, reports and shrinks failures
//   window_reader_mutation --judge MAP FILE        reads NUL-separated candidates in turn
//   window_reader_mutation --read FILE             reads one description and says what it gave
//                                                  (a shrunk one, replayed by hand)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/description_printer.h"
#include "crash_supervisor.h"
#include "failure_report.h"
#include "framework/application.h"
#include "mutation_campaign.h"
#include "progress_mapping.h"
#include "random_source.h"
#include "reader_oracle.h"

namespace fftest {
namespace {

std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

void StartApplication() {
    ff::Application = new ff::TApplication();
    ff::Application->Initialize();
    ff::Application->SetMainFormOnTaskBar(true);
}

int RunWorker(RunProgress& progress, std::uint64_t seed, std::uint64_t seconds, std::uint64_t shrinkSeconds) {
    const MutationCampaign campaign(seed);
    ReaderOracle oracle;
    auto summary = [&] {
        std::printf("mutations: %lld, built: %lld, refused: %lld, seed: %llu\n", static_cast<long long>(progress.read),
                    static_cast<long long>(progress.built), static_cast<long long>(progress.refused),
                    static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        progress.summarized = 1;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (std::uint64_t index = 0; std::chrono::steady_clock::now() < end; ++index) {
        const MutationInput input = campaign.Input(index);
        progress.current = static_cast<std::int64_t>(index);
        const Verdict verdict = oracle.Judge(input.text);
        progress.read = progress.read + 1;
        if (verdict.outcome == Verdict::Outcome::kBuilt) progress.built = progress.built + 1;
        if (verdict.outcome == Verdict::Outcome::kRefused) progress.refused = progress.refused + 1;
        if (!verdict.Failed()) continue;

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(shrinkSeconds);
        std::string lastDetail = verdict.detail;
        auto firstFailing = [&](const std::vector<description::Object>& candidates) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
                const Verdict v = oracle.Judge(description::Print(candidates[i]));
                if (v.Failed() && v.failure == verdict.failure) {
                    lastDetail = v.detail;
                    return i;
                }
            }
            return std::nullopt;
        };
        ReportAndShrink(campaign, index, input, verdict.failure, verdict.detail, firstFailing,
                        [&lastDetail] { return lastDetail; });
        summary();
        return static_cast<int>(kExitFailed);
    }
    progress.current = -1;
    summary();
    return static_cast<int>(kExitClean);
}

// Reads each candidate of `file` in turn, noting which one it is reading; only a crash
// stops it early.
int RunJudge(RunProgress& progress, const char* file) {
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReaderOracle oracle;
    std::size_t begin = 0;
    for (std::int64_t k = 0; begin < all.size(); ++k) {
        std::size_t end = all.find('\0', begin);
        if (end == std::string::npos) end = all.size();
        progress.current = k;
        oracle.Judge(all.substr(begin, end - begin));
        begin = end + 1;
    }
    progress.current = -1;
    return static_cast<int>(kExitClean);
}

int ReadOne(const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::printf("[mutation] cannot read %s\n", file);
        return static_cast<int>(kExitNotRun);
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReaderOracle oracle;
    const Verdict verdict = oracle.Judge(text);
    const char* outcome = verdict.outcome == Verdict::Outcome::kBuilt     ? "built whole"
                          : verdict.outcome == Verdict::Outcome::kRefused ? "refused"
                                                                          : "FAILED";
    std::printf("[mutation] %s: %s%s%s%s\n", file, outcome, verdict.failure.empty() ? "" : ": ",
                verdict.failure.c_str(), verdict.detail.empty() ? "" : (": " + verdict.detail).c_str());
    return static_cast<int>(verdict.Failed() ? kExitFailed : kExitClean);
}

std::uint64_t FreshSeed() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    RandomSource random(static_cast<std::uint64_t>(counter.QuadPart) ^ (std::uint64_t{GetCurrentProcessId()} << 32));
    return random.Next() % 4294967296u;
}

}  // namespace
}  // namespace fftest

int main(int argc, char** argv) {
    using namespace fftest;
    const std::uint64_t shrinkSeconds = NumberFromEnvironment("FF_MUTATION_SHRINK_SECONDS", 120);
    const bool worker = argc == 5 && std::strcmp(argv[1], "--worker") == 0;
    const bool judge = argc == 4 && std::strcmp(argv[1], "--judge") == 0;
    if (worker || judge) {
        ProgressMapping mapping(Wide(argv[2]), false);
        if (!mapping.Get()) {
            std::printf("[mutation] %s: cannot open the shared memory %s\n", argv[1], argv[2]);
            return static_cast<int>(kExitNotRun);
        }
        StartApplication();
        const int code = worker ? RunWorker(*mapping.Get(), std::strtoull(argv[3], nullptr, 10),
                                            std::strtoull(argv[4], nullptr, 10), shrinkSeconds)
                                : RunJudge(*mapping.Get(), argv[3]);
        delete ff::Application;
        return code;
    }
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        StartApplication();
        const int code = ReadOne(argv[2]);
        delete ff::Application;
        return code;
    }
    if (argc != 1) {
        std::printf(
            "usage: window_reader_mutation (FF_MUTATION_SECONDS, FF_MUTATION_SEED, "
            "FF_MUTATION_SHRINK_SECONDS in the environment)\n");
        return static_cast<int>(kExitNotRun);
    }
    const MutationCampaign campaign(NumberFromEnvironment("FF_MUTATION_SEED", FreshSeed()));
    std::printf("[mutation] %zu start descriptions, seed %llu\n", campaign.StartCount(),
                static_cast<unsigned long long>(campaign.Seed()));
    return CrashSupervisor(campaign).Run(NumberFromEnvironment("FF_MUTATION_SECONDS", 30), shrinkSeconds);
}
