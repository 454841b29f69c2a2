/*
 * Parses a list of seed and count pairs, one pair a line, and gives up the whole list at the first
 * line that breaks the form.
 */
#include "tests/mutation/seed_list.h"

#include <fstream>
#include <sstream>

namespace tests {

std::vector<SeedRun> ReadSeedList(const std::filesystem::path& path, std::string& problem) {
    problem.clear();
    std::ifstream in(path);
    if (!in) {
        problem = "cannot be read";
        return {};
    }
    std::vector<SeedRun> runs;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        SeedRun run;
        std::string rest;
        // The third read has to fail: "7 100 x" leaves x for rest and is refused, while trailing
        // blanks are skipped.
        if (!(fields >> run.seed >> run.count) || run.count == 0 || (fields >> rest)) {
            problem = "line " + std::to_string(number) + " is not \"SEED COUNT\" with a COUNT above 0: " + line;
            return {};
        }
        runs.push_back(run);
    }
    if (runs.empty()) problem = "holds no seed";
    return runs;
}

}  // namespace tests
