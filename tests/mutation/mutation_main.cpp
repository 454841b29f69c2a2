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
// What ./check runs reads the same inputs every time: first every regression file of a
// folder (descriptions that once broke the reader), then for each line "SEED COUNT" of a
// seed list the inputs 0 to COUNT - 1 of SEED. Each seed ends with one line:
//   mutations: N, built: B, refused: R, seed: S
// FF_MUTATION_SEED=S (with FF_MUTATION_COUNT, default 150) plays that seed instead of
// the list. Fresh seeds are scripts/explore's, which keeps each shrunk failure (--keep):
// one that a file of that folder, or of its pending/ subfolder, holds already is known,
// and the run goes on past it.
// Shrinking reads at most FF_MUTATION_SHRINK_CANDIDATES candidates (default 2000).
//
//   window_reader_mutation [--seeds FILE] [--regressions DIR]   the list, the folder, or both
//   window_reader_mutation --seed S --count N [--keep DIR]      one seed; a failure kept in DIR
//   window_reader_mutation --read FILE                          reads one description (a
//                                                               regression file too) and says
//                                                               what it gave
// Started by the above:
//   --worker MAP SEED COUNT SHRINK KEEP   reads inputs, reports and shrinks failures
//   --judge MAP FILE                      reads NUL-separated candidates in turn
//   --replay MAP DIR                      reads the regression files of DIR in turn
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/description/printer.h"
#include "framework/application/application.h"
#include "harness/drive/host_paths.h"
#include "tests/mutation/crash_supervisor.h"
#include "tests/mutation/failure_report.h"
#include "tests/mutation/mutation_campaign.h"
#include "tests/mutation/progress_mapping.h"
#include "tests/mutation/reader_oracle.h"
#include "tests/mutation/regression_folder.h"
#include "tests/mutation/regression_replay.h"
#include "tests/mutation/seed_list.h"

namespace tests {
namespace {

constexpr std::uint64_t kDefaultCount = 150;
constexpr std::uint64_t kDefaultShrinkCandidates = 2000;

std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

// A path as given: a host path (/work/...) as Wine maps it.
std::filesystem::path PathArgument(const char* text) {
    return *text ? std::filesystem::path(harness::drive::ToWindowsPath(Wide(text))) : std::filesystem::path();
}

void StartApplication() {
    ff::Application = new ff::TApplication();
    ff::Application->Initialize();
    ff::Application->SetMainFormOnTaskBar(true);
}

int RunWorker(RunProgress& progress, std::uint64_t seed, const SeedRunSettings& settings) {
    const MutationCampaign campaign(seed);
    ReaderOracle oracle;
    auto summary = [&] {
        std::printf("mutations: %lld, built: %lld, refused: %lld, seed: %llu\n", static_cast<long long>(progress.read),
                    static_cast<long long>(progress.built), static_cast<long long>(progress.refused),
                    static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        progress.summarized = 1;
    };
    bool failed = false;
    for (std::uint64_t index = 0; index < settings.count; ++index) {
        const MutationInput input = campaign.Input(index);
        progress.current = static_cast<std::int64_t>(index);
        const Verdict verdict = oracle.Judge(input.text);
        progress.read = progress.read + 1;
        if (verdict.outcome == Verdict::Outcome::kBuilt) progress.built = progress.built + 1;
        if (verdict.outcome == Verdict::Outcome::kRefused) progress.refused = progress.refused + 1;
        if (!verdict.Failed()) continue;

        std::uint64_t asked = 0;
        std::string lastDetail = verdict.detail;
        auto firstFailing = [&](const std::vector<description::Object>& candidates) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (asked++ >= settings.shrinkCandidates) return std::nullopt;
                const Verdict v = oracle.Judge(description::Print(candidates[i]));
                if (v.Failed() && v.failure == verdict.failure) {
                    lastDetail = v.detail;
                    return i;
                }
            }
            return std::nullopt;
        };
        const std::string smallest = ReportAndShrink(campaign, index, input, verdict.failure, verdict.detail,
                                                     firstFailing, [&lastDetail] { return lastDetail; });
        failed = true;
        // Exploring, a failure kept before (one whose mend has not landed) would otherwise
        // end every run that meets it: the inputs after it are read too.
        if (KeepShrunkFailure(settings.keepFolder, campaign, index, verdict.failure, lastDetail, smallest)) continue;
        summary();
        return static_cast<int>(kExitFailed);
    }
    progress.current = -1;
    summary();
    return static_cast<int>(failed ? kExitFailed : kExitClean);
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

// One description; a regression file is read as the replay reads it.
int ReadOne(const char* file) {
    const std::filesystem::path path = PathArgument(file);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::printf("[mutation] cannot read %s\n", file);
        return static_cast<int>(kExitNotRun);
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    if (text.rfind("//", 0) == 0) text = ReadRegression(path, problem).text;
    ReaderOracle oracle;
    const Verdict verdict = oracle.Judge(text);
    const char* outcome = verdict.outcome == Verdict::Outcome::kBuilt     ? "built whole"
                          : verdict.outcome == Verdict::Outcome::kRefused ? "refused"
                                                                          : "FAILED";
    std::printf("[mutation] %s: %s%s%s%s\n", file, outcome, verdict.failure.empty() ? "" : ": ",
                verdict.failure.c_str(), verdict.detail.empty() ? "" : (": " + verdict.detail).c_str());
    return static_cast<int>(verdict.Failed() ? kExitFailed : kExitClean);
}

// The child processes: each opens its parent's shared memory first.
int RunChild(int argc, char** argv) {
    ProgressMapping mapping(Wide(argv[2]), false);
    if (!mapping.Get()) {
        std::printf("[mutation] %s: cannot open the shared memory %s\n", argv[1], argv[2]);
        return static_cast<int>(kExitNotRun);
    }
    StartApplication();
    int code = static_cast<int>(kExitNotRun);
    if (std::strcmp(argv[1], "--worker") == 0 && argc == 7)
        code = RunWorker(*mapping.Get(), std::strtoull(argv[3], nullptr, 10),
                         SettingsFromArguments(argv[4], argv[5], argv[6]));
    else if (std::strcmp(argv[1], "--judge") == 0 && argc == 4)
        code = RunJudge(*mapping.Get(), argv[3]);
    else if (std::strcmp(argv[1], "--replay") == 0 && argc == 4)
        code = ReplayRegressions(*mapping.Get(), std::filesystem::path(Wide(argv[3])));
    delete ff::Application;
    return code;
}

int PlaySeed(std::uint64_t seed, const SeedRunSettings& settings) {
    const MutationCampaign campaign(seed);
    std::printf("[mutation] seed %llu: %llu inputs from %zu start descriptions\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(settings.count),
                campaign.StartCount());
    std::fflush(stdout);
    return CrashSupervisor(campaign).Run(settings);
}

struct Options {
    std::filesystem::path seeds, regressions, keep;
    std::optional<std::uint64_t> seed;
    std::uint64_t count = kDefaultCount;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return std::nullopt;
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--seeds")
            options.seeds = PathArgument(value);
        else if (name == "--regressions")
            options.regressions = PathArgument(value);
        else if (name == "--keep")
            options.keep = PathArgument(value);
        else if (name == "--seed")
            options.seed = std::strtoull(value, nullptr, 10);
        else if (name == "--count")
            options.count = std::strtoull(value, nullptr, 10);
        else
            return std::nullopt;
    }
    if (options.seeds.empty() && options.regressions.empty() && !options.seed) return std::nullopt;
    return options;
}

int Supervise(const Options& options) {
    // Each part runs whatever the one before gave, so that one run shows every failing part.
    int result = static_cast<int>(kExitClean);
    auto note = [&result](int code) {
        if (code != static_cast<int>(kExitClean) && result != static_cast<int>(kExitNotRun)) result = code;
    };
    if (!options.regressions.empty()) note(SuperviseReplay(options.regressions));

    std::vector<SeedRun> runs;
    const std::uint64_t given = NumberFromEnvironment("FF_MUTATION_SEED", 0);
    if (options.seed) {
        runs.push_back({*options.seed, options.count});
    } else if (std::getenv("FF_MUTATION_SEED") && *std::getenv("FF_MUTATION_SEED")) {
        runs.push_back({given, NumberFromEnvironment("FF_MUTATION_COUNT", kDefaultCount)});
        std::printf("[mutation] FF_MUTATION_SEED: seed %llu instead of the list\n",
                    static_cast<unsigned long long>(given));
    } else if (!options.seeds.empty()) {
        std::string problem;
        runs = ReadSeedList(options.seeds, problem);
        if (!problem.empty()) {
            std::printf("[mutation] the seed list %s %s\n", options.seeds.string().c_str(), problem.c_str());
            return static_cast<int>(kExitNotRun);
        }
    }
    const SeedRunSettings base{0, NumberFromEnvironment("FF_MUTATION_SHRINK_CANDIDATES", kDefaultShrinkCandidates),
                               options.keep};
    for (const SeedRun& run : runs) {
        SeedRunSettings settings = base;
        settings.count = run.count;
        const int code = PlaySeed(run.seed, settings);
        note(code);
        // A failure is shrunk, which takes long: the seeds after it wait for the next run.
        if (code != static_cast<int>(kExitClean)) break;
    }
    return result;
}

}  // namespace
}  // namespace tests

int main(int argc, char** argv) {
    using namespace tests;
    if (argc >= 4 && (std::strcmp(argv[1], "--worker") == 0 || std::strcmp(argv[1], "--judge") == 0 ||
                      std::strcmp(argv[1], "--replay") == 0))
        return RunChild(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        StartApplication();
        const int code = ReadOne(argv[2]);
        delete ff::Application;
        return code;
    }
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::printf(
            "usage: window_reader_mutation [--seeds FILE] [--regressions DIR] | --seed S [--count N] [--keep DIR] | "
            "--read FILE (FF_MUTATION_SEED, FF_MUTATION_COUNT, FF_MUTATION_SHRINK_CANDIDATES in the environment)\n");
        return static_cast<int>(kExitNotRun);
    }
    return Supervise(*options);
}
