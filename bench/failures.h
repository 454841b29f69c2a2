// A measurement that could not be taken is printed at once and remembered: bench.exe's exit
// code says whether there was any.
#pragma once

#include <string>

namespace bench {

// Prints that a measurement failed and remembers it.
void Fail(const std::string& what);
bool AnyFailed();

}  // namespace bench
