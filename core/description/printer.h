// Writes a description tree back as text that the parser reads into the same tree.
#pragma once

#include <string>

#include "core/description/tree.h"

namespace ff::description {

// UTF-8 text in the stored layout: two spaces a level, one property a line, collection
// items and long strings spread over lines. Positions (line, column) in the tree are not
// used: they belong to the text the tree was read from.
std::string Print(const Object& root);

}  // namespace ff::description
