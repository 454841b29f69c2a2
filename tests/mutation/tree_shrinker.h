// Delta debugging on a failing description tree: first the mutations that made it are
// undone while it still fails, then objects, properties, collection items and set members
// are dropped while it still fails, until nothing more can go.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/description/tree.h"
#include "tests/mutation/tree_mutator.h"

namespace tests {

class TreeShrinker {
public:
    // Given candidates in order, the number of the first that still fails the same way, or
    // nothing. Asking for a whole list at once lets a caller that runs each candidate in
    // another process stop that process at the first failure.
    using FirstFailing = std::function<std::optional<std::size_t>(const std::vector<description::Object>&)>;

    explicit TreeShrinker(FirstFailing firstFailing) : firstFailing_(std::move(firstFailing)) {}

    // Keeps as few of `mutations` (applied in order to `start`) as still fail; returns the
    // tree the kept ones give and leaves only them in `mutations`.
    description::Object UndoMutations(const description::Object& start, std::vector<Mutation>& mutations);

    // Drops parts of `tree` while it still fails; returns the smallest tree found.
    description::Object Shrink(description::Object tree);

    // How many candidates were asked about, in how many lists.
    std::size_t Candidates() const { return candidates_; }
    std::size_t Rounds() const { return rounds_; }

private:
    using Build = std::function<description::Object(const std::vector<std::size_t>& kept)>;
    // Classic ddmin over the numbers 0..count-1: the kept numbers, a set from which no
    // single chunk at the finest granularity can be dropped.
    std::vector<std::size_t> Minimize(std::size_t count, const Build& build);
    std::optional<std::size_t> Ask(const std::vector<description::Object>& candidates);

    FirstFailing firstFailing_;
    std::size_t candidates_ = 0;
    std::size_t rounds_ = 0;
};

}  // namespace tests
