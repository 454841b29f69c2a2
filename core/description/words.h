// How messages about description text name a place in it and a value of it.
#pragma once

#include <string>
#include <string_view>

#include "core/description/tree.h"

namespace ff::description {

// "line N, column M", both counted from 1.
std::wstring TextPlace(int line, int column);

// Text from the description (a name, a value) as a message shows it: cut short after 40
// characters, marked with "...", so that a box quoting it stays narrower than the screen.
std::wstring ShortenForMessage(std::wstring_view text);

// Names the kind of a value for error messages: "the integer 5", "the identifier X", ...
std::wstring DescribeValue(const Value& v);

}  // namespace ff::description
