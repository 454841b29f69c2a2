// The inputs of a mutation run: each one a start description (the program's own, a seed of
// the fuzzer, a faulty description of the process tests) with a few mutations. The input
// numbered N of a seed is the same in every run and every process, so a failure found by
// one process can be made again by another, and FF_MUTATION_SEED replays a whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/description/tree.h"
#include "tests/mutation/tree_mutator.h"

namespace tests {

struct MutationInput {
    std::string start;  // the name of the description it was made from
    const description::Object* startTree = nullptr;
    std::vector<Mutation> mutations;
    std::vector<std::string> notes;  // what each mutation did
    description::Object tree;
    std::string text;
};

class MutationCampaign {
public:
    // Parses every start description; those that do not parse (seeds of the fuzzer that are
    // malformed on purpose) cannot be mutated as trees and are left out.
    explicit MutationCampaign(std::uint64_t seed);

    std::uint64_t Seed() const { return seed_; }
    std::size_t StartCount() const { return starts_.size(); }
    MutationInput Input(std::uint64_t index) const;

private:
    struct Start {
        std::string name;
        description::Object tree;
    };
    std::uint64_t seed_;
    std::vector<Start> starts_;
};

// Joins what the mutations did into one line.
std::string JoinNotes(const std::vector<std::string>& notes);

}  // namespace tests
