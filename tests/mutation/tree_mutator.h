// Grammar-aware changes to a description tree, each one a thing a hand-edited or damaged
// description could plausibly hold: a property or collection stored twice or missing, a
// property on the wrong object, an object twice or inside another, a reference to the
// wrong component, a value of the wrong kind or out of range, items and properties in
// another order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/description/tree.h"
#include "tests/mutation/random_source.h"

namespace tests {

namespace description = ff::description;

enum class MutationKind {
    kRepeatProperty,    // a copy later in the same object, sometimes with another value
    kRepeatCollection,  // a collection stored again later, sometimes with its items changed
    kDropProperty,
    kRepeatItem,
    kDropItem,
    kMoveProperty,     // to another object or collection item
    kDuplicateObject,  // beside itself, under its own name or a new one
    kNestObject,       // moved inside another object
    kSwapReference,    // to a component, a missing name, the owner, or the form
    kChangeKind,       // integer, identifier, string, set or collection instead
    kChangeValue,      // another of the same kind: an extreme, a long text, an unknown member
    kReorderItems,
    kReorderProperties,
    kReorderObjects,
};

// One change: its kind, and the seed of the choices it makes (which property, which
// value, ...). Applied to another tree, the same seed makes the same kind of change, not
// necessarily at the same place.
struct Mutation {
    MutationKind kind = MutationKind::kRepeatProperty;
    std::uint64_t seed = 0;
};

class TreeMutator {
public:
    // `count` mutations of kinds chosen evenly.
    static std::vector<Mutation> Pick(RandomSource& random, int count);

    // Changes `tree` in place. Returns what was done ("repeat ck1.LinkedControls"), or an
    // empty text when the tree has nowhere the change applies.
    static std::string Apply(description::Object& tree, const Mutation& mutation);

    // Applies each in turn; `notes` (optional) gets what each one did.
    static description::Object ApplyAll(description::Object tree, const std::vector<Mutation>& mutations,
                                        std::vector<std::string>* notes = nullptr);
};

}  // namespace tests
