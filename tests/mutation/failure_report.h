// What a mutation run prints about a failure: the failure and how its input was made,
// then the smallest description that still fails the same way, in full, so it can be
// replayed by hand or kept as a test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "mutation_campaign.h"
#include "tree_shrinker.h"

namespace fftest {

// `firstFailing` answers for candidates whether they still fail the same way; it should
// stop answering yes once its time is up. `lastDetail` gives the particulars of the last
// candidate it saw fail (empty when it cannot tell).
void ReportAndShrink(const MutationCampaign& campaign, std::uint64_t index, const MutationInput& input,
                     const std::string& failure, const std::string& detail,
                     const TreeShrinker::FirstFailing& firstFailing, const std::function<std::string()>& lastDetail);

// The environment variable `name` as a number, or `fallback` when it is unset or not one.
std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t fallback);

}  // namespace fftest
