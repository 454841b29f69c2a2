/*
 * Replays the regression folder in two processes. The parent creates the shared progress record,
 * starts this program again with --replay, the record's name and the folder, and passes on the
 * child's exit code unless it means a crash. The child writes the index of each file to the record
 * before reading it; after a crash the parent lists the folder again and uses that index to name
 * the file.
 */
#include "tests/mutation/regression_replay.h"

#include <cstdio>

#include "tests/mutation/child_run.h"
#include "tests/mutation/reader_oracle.h"
#include "tests/mutation/regression_folder.h"

namespace tests {

namespace {

const char* OutcomeName(const Verdict& verdict) {
    switch (verdict.outcome) {
    case Verdict::Outcome::kBuilt: return "built whole";
    case Verdict::Outcome::kRefused: return "refused";
    case Verdict::Outcome::kFailed: break;
    }
    return "FAILED";
}

}  // namespace

int ReplayRegressions(RunProgress& progress, const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> paths = RegressionPaths(folder);
    // Its constructor already reads a form, while current is still -1, so a crash there is not
    // blamed on a file.
    ReaderOracle oracle;
    long long built = 0, refused = 0, failed = 0;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        progress.current = static_cast<std::int64_t>(k);
        const std::string name = paths[k].filename().string();
        std::string problem;
        const RegressionFile file = ReadRegression(paths[k], problem);
        if (!problem.empty()) {
            ++failed;
            std::printf("[mutation] regression %s FAILED: the file %s\n", name.c_str(), problem.c_str());
            continue;
        }
        const Verdict verdict = oracle.Judge(file.text);
        built += verdict.outcome == Verdict::Outcome::kBuilt;
        refused += verdict.outcome == Verdict::Outcome::kRefused;
        failed += verdict.Failed();
        std::printf("[mutation] regression %s: %s", name.c_str(), OutcomeName(verdict));
        if (verdict.Failed())
            std::printf(": %s: %s (it once broke: %s)", verdict.failure.c_str(), verdict.detail.c_str(),
                        file.comment.c_str());
        else if (verdict.outcome == Verdict::Outcome::kRefused)
            std::printf(": %s", OneLine(verdict.detail, 160).c_str());
        std::printf("\n");
        // Output still buffered would be lost in a crash, so it is flushed after each judged file.
        std::fflush(stdout);
    }
    // A crash from here on belongs to no file.
    progress.current = -1;
    std::printf("regressions: %zu, built: %lld, refused: %lld, failed: %lld, folder: %s\n", paths.size(), built,
                refused, failed, folder.string().c_str());
    std::fflush(stdout);
    return static_cast<int>(failed ? kExitFailed : kExitClean);
}

int SuperviseReplay(const std::filesystem::path& folder) {
    const std::wstring name = ProgressMapping::NameForThisProcess();
    ProgressMapping mapping(name, true);
    RunProgress* progress = mapping.GetSharedWith("the replay");
    if (!progress) return static_cast<int>(kExitNotRun);
    // Checked here because the replay itself counts no failure for an empty folder and would end
    // as clean.
    if (RegressionPaths(folder).empty()) {
        std::printf("[mutation] FAILED: no regression files (*.form) in %s\n", folder.string().c_str());
        return static_cast<int>(kExitFailed);
    }
    // The quotes keep a folder with spaces in its path as one argument.
    const unsigned long code = RunThisProgramAgain(L"--replay " + name + L" \"" + folder.wstring() + L"\"");
    if (!IsCrash(code)) return static_cast<int>(code);
    const std::int64_t at = progress->current;
    // The index fits this second listing because RegressionPaths() sorts by path; the folder must
    // not change during the replay.
    const std::vector<std::filesystem::path> paths = RegressionPaths(folder);
    if (at < 0 || static_cast<std::size_t>(at) >= paths.size()) {
        std::printf("[mutation] FAILED: the replay crashed (exit code %s) outside any regression file\n",
                    HexExitCode(code).c_str());
    } else {
        std::string problem;
        const RegressionFile file = ReadRegression(paths[static_cast<std::size_t>(at)], problem);
        std::printf("[mutation] regression %s FAILED: a crash (exit code %s) (it once broke: %s)\n",
                    paths[static_cast<std::size_t>(at)].filename().string().c_str(), HexExitCode(code).c_str(),
                    file.comment.c_str());
    }
    return static_cast<int>(kExitFailed);
}

}  // namespace tests
