/*
 * Makes a failing tree smaller by delta debugging: it keeps trying smaller sets of numbered parts
 * and goes on with one that still fails. Minimize knows only numbers and a build function;
 * UndoMutations lets them stand for mutations, Shrink for tree elements. Both reach the failure
 * test through Ask, which also keeps the tallies.
 */
#include "tests/mutation/tree_shrinker.h"

#include <algorithm>

#include "tests/mutation/tree_elements.h"

namespace tests {

using description::Object;

std::optional<std::size_t> TreeShrinker::Ask(const std::vector<Object>& candidates) {
    ++rounds_;
    std::optional<std::size_t> hit = firstFailing_(candidates);
    // Counts up to and including the hit: a hit at index 2 adds 3.
    candidates_ += hit ? *hit + 1 : candidates.size();
    return hit;
}

// Takes it as given that the full set fails, and does not ask about it.
std::vector<std::size_t> TreeShrinker::Minimize(std::size_t count, const Build& build) {
    std::vector<std::size_t> kept(count);
    for (std::size_t i = 0; i < count; ++i) kept[i] = i;
    if (kept.empty() || Ask({build({})})) return {};
    std::size_t parts = 2;
    while (kept.size() >= 2) {
        parts = std::min(parts, kept.size());
        std::vector<std::vector<std::size_t>> subsets, complements;
        for (std::size_t i = 0; i < parts; ++i) {
            // Five numbers in two parts split as 0 to 1 and 2 to 4. With parts at most the size,
            // no part is empty.
            const std::size_t begin = kept.size() * i / parts, end = kept.size() * (i + 1) / parts;
            subsets.emplace_back(kept.begin() + static_cast<std::ptrdiff_t>(begin),
                                 kept.begin() + static_cast<std::ptrdiff_t>(end));
            std::vector<std::size_t> rest(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(begin));
            rest.insert(rest.end(), kept.begin() + static_cast<std::ptrdiff_t>(end), kept.end());
            complements.push_back(std::move(rest));
        }
        // With two parts each complement is the other subset: asked once.
        std::vector<std::vector<std::size_t>> tries = subsets;
        if (parts > 2) tries.insert(tries.end(), complements.begin(), complements.end());
        std::vector<Object> candidates;
        for (const auto& t : tries) candidates.push_back(build(t));
        if (std::optional<std::size_t> hit = Ask(candidates)) {
            kept = tries[*hit];
            // Subsets come first in `tries`. A failing subset is split in two afresh; a failing
            // complement has lost one part, so 4 parts become 3.
            parts = *hit < parts ? 2 : std::max<std::size_t>(parts - 1, 2);
            continue;
        }
        // The parts are single numbers by now and cannot be split further.
        if (parts >= kept.size()) break;
        parts = std::min(parts * 2, kept.size());
    }
    return kept;
}

Object TreeShrinker::UndoMutations(const Object& start, std::vector<Mutation>& mutations) {
    auto subset = [&mutations](const std::vector<std::size_t>& kept) {
        std::vector<Mutation> out;
        for (std::size_t i : kept) out.push_back(mutations[i]);
        return out;
    };
    const std::vector<std::size_t> kept = Minimize(
        mutations.size(), [&](const std::vector<std::size_t>& k) { return TreeMutator::ApplyAll(start, subset(k)); });
    mutations = subset(kept);
    return TreeMutator::ApplyAll(start, mutations);
}

Object TreeShrinker::Shrink(Object tree) {
    const TreeElement kinds[] = {TreeElement::kObject, TreeElement::kProperty, TreeElement::kItem,
                                 TreeElement::kMember};
    // Removing one kind may let more of another go, so passes repeat until one removes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (TreeElement kind : kinds) {
            const std::size_t count = CountElements(tree, kind);
            auto build = [&](const std::vector<std::size_t>& kept) {
                std::vector<bool> keep(count, false);
                for (std::size_t i : kept) keep[i] = true;
                return KeepElements(tree, kind, keep);
            };
            const std::vector<std::size_t> kept = Minimize(count, build);
            if (kept.size() == count) continue;
            // Numbers belong to the tree they were counted on, so the next kind is counted anew.
            tree = build(kept);
            changed = true;
        }
    }
    return tree;
}

}  // namespace tests
