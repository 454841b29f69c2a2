// Reads the text form of a window description into a tree.
#pragma once

#include <string_view>

#include "core/description/tree.h"
#include "core/exceptions.h"

namespace ff::description {

// `text` is UTF-8. Throws EParserError, carrying line and column, on anything malformed;
// the message says what was expected and what was found instead.
Object Parse(std::string_view text);

}  // namespace ff::description
