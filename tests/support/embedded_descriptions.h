// Descriptions compiled into the test programs as data by tests/CMakeLists.txt
// (descriptions_data.cpp): file name and content of each.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tests {

// The fuzzer's seed corpus, tests/fuzz/corpus: malformed text on purpose, and a parsable
// description with nested collections (the fuzzer is seeded with the real description too,
// from window/Unit2.form).
std::vector<std::pair<std::string, std::string>> FuzzSeeds();
// The faulty descriptions of the process tests, tests/process/descriptions: the real one
// with one line changed.
std::vector<std::pair<std::string, std::string>> FaultyDescriptions();

}  // namespace tests
