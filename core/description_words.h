// How messages about description text name a place in it and a value of it.
#pragma once

#include <string>

#include "core/description_tree.h"

namespace ff::description {

// "line N, column M", both counted from 1.
std::wstring TextPlace(int line, int column);

// Names the kind of a value for error messages: "the integer 5", "the identifier X", ...
std::wstring DescribeValue(const Value& v);

}  // namespace ff::description
