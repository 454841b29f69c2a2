// The parts of a description tree that shrinking may take away, counted in one fixed
// order (depth first, as the text stores them), so that a set of them can be named by
// their numbers.
#pragma once

#include <cstddef>
#include <vector>

#include "core/description/tree.h"

namespace tests {

namespace description = ff::description;

enum class TreeElement {
    kObject,    // any object but the root, with everything inside it
    kProperty,  // of an object or of a collection item, with its value
    kItem,      // of a collection, with its properties
    kMember,    // of a set
};

std::size_t CountElements(const description::Object& root, TreeElement kind);

// The tree without the elements of `kind` whose number is not kept (keep[number] false).
description::Object KeepElements(const description::Object& root, TreeElement kind, const std::vector<bool>& keep);

}  // namespace tests
