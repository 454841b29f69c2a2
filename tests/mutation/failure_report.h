// What a mutation run prints about a failure: the failure and how its input was made,
// then the smallest description that still fails the same way, in full, so it can be
// replayed by hand or kept as a test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/mutation/mutation_campaign.h"
#include "tests/mutation/tree_shrinker.h"

namespace tests {

// `firstFailing` answers for candidates whether they still fail the same way; it should
// stop answering yes once its budget of candidates is spent. `lastDetail` gives the
// particulars of the last candidate it saw fail (empty when it cannot tell). Returns the
// smallest description, as printed.
std::string ReportAndShrink(const MutationCampaign& campaign, std::uint64_t index, const MutationInput& input,
                            const std::string& failure, const std::string& detail,
                            const TreeShrinker::FirstFailing& firstFailing,
                            const std::function<std::string()>& lastDetail);

// Writes the shrunk failure `text` of input `index` into `folder` (nothing when `folder` is
// empty) as a regression file, unless one there holds it already, and says which. True
// when a file there holds it already: a failure known before.
bool KeepShrunkFailure(const std::filesystem::path& folder, const MutationCampaign& campaign, std::uint64_t index,
                       const std::string& failure, const std::string& detail, const std::string& text);

// The environment variable `name` as a number, or `fallback` when it is unset or not one.
std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t fallback);

}  // namespace tests
