// The fixed seeds of the mutation run that ./check plays (tests/mutation/seeds): one
// "SEED COUNT" a line, COUNT the number of mutated descriptions read for that seed; blank
// lines and lines starting with '#' say nothing. A fixed list, not a time budget, so that
// a tree gets the same verdict however loaded the machine is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tests {

struct SeedRun {
    std::uint64_t seed = 0;
    std::uint64_t count = 0;
};

// The runs of the list in `path`, in its order. `problem` is empty when it reads; else the
// line that does not (the list is then empty).
std::vector<SeedRun> ReadSeedList(const std::filesystem::path& path, std::string& problem);

}  // namespace tests
