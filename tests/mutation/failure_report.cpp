/*
 * Turns one failing mutation input into a printed report and, when a folder is given, a regression
 * file. ReportAndShrink shrinks in two stages, first undoing mutations and then cutting down the
 * tree that is left, with the caller's predicate deciding both. KeepShrunkFailure stores the text
 * that comes out of it and tells the caller whether the failure was known. NumberFromEnvironment
 * stands apart and reads numeric settings.
 */
#include "tests/mutation/failure_report.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/description/printer.h"
#include "tests/mutation/regression_folder.h"

namespace tests {

std::string ReportAndShrink(const MutationCampaign& campaign, std::uint64_t index, const MutationInput& input,
                            const std::string& failure, const std::string& detail,
                            const TreeShrinker::FirstFailing& firstFailing,
                            const std::function<std::string()>& lastDetail) {
    std::printf("[mutation] FAILED: %s: %s\n", failure.c_str(), detail.c_str());
    std::printf("[mutation] input %llu of seed %llu (FF_MUTATION_SEED=%llu replays it): %s with %zu mutations: %s\n",
                static_cast<unsigned long long>(index), static_cast<unsigned long long>(campaign.Seed()),
                static_cast<unsigned long long>(campaign.Seed()), input.start.c_str(), input.mutations.size(),
                JoinNotes(input.notes).c_str());
    std::printf("[mutation] shrinking it (undoing mutations, then dropping objects, properties, items, set members)\n");
    // Flushed before shrinking, so that the report is already out if reading a candidate ends this
    // process.
    std::fflush(stdout);

    const auto started = std::chrono::steady_clock::now();
    TreeShrinker shrinker(firstFailing);
    // UndoMutations cuts this copy down to the mutations still needed; the input keeps its full
    // list.
    std::vector<Mutation> kept = input.mutations;
    const description::Object undone = shrinker.UndoMutations(*input.startTree, kept);
    std::vector<std::string> notes;
    // Applied again only for the notes of the mutations that remain; the resulting tree is
    // dropped.
    TreeMutator::ApplyAll(*input.startTree, kept, &notes);
    const description::Object smallest = shrinker.Shrink(undone);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const std::string text = description::Print(smallest);
    // Read after both stages, because any failing candidate may have replaced the detail.
    const std::string smallestDetail = lastDetail();
    std::printf("[mutation] shrunk in %.1f s (%zu candidates in %zu rounds); mutations still needed: %s\n", seconds,
                shrinker.Candidates(), shrinker.Rounds(), JoinNotes(notes).c_str());
    std::printf("[mutation] the smallest description that still fails (%s%s%s):\n%s[mutation] end of the description\n",
                failure.c_str(), smallestDetail.empty() ? "" : ": ", smallestDetail.c_str(), text.c_str());
    std::fflush(stdout);
    return text;
}

bool KeepShrunkFailure(const std::filesystem::path& folder, const MutationCampaign& campaign, std::uint64_t index,
                       const std::string& failure, const std::string& detail, const std::string& text) {
    // False lets the worker stop at this failure, as it does for a new one.
    if (folder.empty()) return false;
    const std::string seed = std::to_string(campaign.Seed()), input = std::to_string(index);
    const std::string comment = failure + (detail.empty() ? "" : ": " + detail) + " (seed " + seed + ", input " +
                                input + ", found by exploring)";
    bool written = false;
    // Seed 7 and input 12 give the name seed7-input12.
    const std::filesystem::path path = KeepFailure(folder, "seed" + seed + "-input" + input, comment, text, written);
    if (path.empty())
        std::printf("[mutation] could not write the failure into %s\n", folder.string().c_str());
    else
        std::printf("[mutation] %s: %s\n", written ? "kept as a new regression file" : "already kept as",
                    path.string().c_str());
    std::fflush(stdout);
    // A failed write gives false too, so the caller does not run on past a failure that was not
    // stored.
    return !path.empty() && !written;
}

std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(value, &end, 10);
    // The whole value must be a number: 150 is taken, while 150x leaves `end` on the x and gives
    // the fallback.
    return end && *end == '\0' ? number : fallback;
}

}  // namespace tests
