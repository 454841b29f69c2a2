// The fault map's generator (see fault_map.h). In process, on real windows under Wine:
//
//   fault_map --full DIR      plays every cell of both classes, checks the rule and the fix,
//                             and writes DIR/fault-map.cells, .md and .mvg (scripts/fault-map
//                             draws the .mvg as the .png)
//   fault_map --sample FILE   plays a fixed sample of the cells and compares each with FILE,
//                             the committed cells
//   fault_map --sample FILE SEED  the same for sixteen configurations of each class drawn
//                             with SEED (scripts/explore gives fresh ones)
//   fault_map --draw FILE DIR  writes DIR/fault-map.mvg from FILE, the committed cells, once
//                             they bear out the rule and the fix: the picture drawn again
//                             without playing a cell
//
// Exit code 0 when everything holds, 1 with the problems listed otherwise.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/application/application.h"
#include "harness/drive/host_paths.h"
#include "tests/fault_map/cell_runner.h"
#include "tests/fault_map/fault_map.h"

using namespace tests::fault_map;

namespace {

std::filesystem::path HostPath(const std::string& path) {
    return std::filesystem::path(harness::drive::ToWindowsPath(std::wstring(path.begin(), path.end())));
}

bool Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Configurations of both classes, the library's first, with the cells each plays.
struct Plan {
    Configuration configuration;
    bool all;  // every cell; else none (the sample takes whole configurations)
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::vector<Row> Play(const std::vector<Configuration>& configurations) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<Row> rows;
    const std::size_t total = configurations.size() * kCellsPerConfiguration;
    for (const Configuration& c : configurations) {
        rows.push_back({c, PlayCells(c, [](std::size_t) { return true; })});
        const std::size_t done = rows.size() * kCellsPerConfiguration;
        std::fprintf(stderr, "\rfault map: %zu of %zu cells (%zu%%), %.0f s, %s            ", done, total,
                     done * 100 / total, Seconds(started), NameOf(c.boxClass));
        std::fflush(stderr);
    }
    std::fprintf(stderr, "\n");
    return rows;
}

int Report(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::printf("PROBLEM: %s\n", p.c_str());
    if (problems.size() >= 40) std::printf("(the first 40 problems)\n");
    return problems.empty() ? 0 : 1;
}

int Full(const std::string& dir) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<Configuration> all = Configurations(BoxClass::Library);
    for (const Configuration& c : Configurations(BoxClass::Mended)) all.push_back(c);
    const std::vector<Row> rows = Play(all);
    const double seconds = Seconds(started);
    const std::filesystem::path folder = HostPath(dir);
    // The cells are written whatever the checks find, so that a failure can be looked at.
    if (!Write(folder / "fault-map.cells", CellsText(rows))) {
        std::printf("cannot write %s/fault-map.cells\n", dir.c_str());
        return 1;
    }
    const std::vector<std::string> problems = Problems(rows);
    if (!problems.empty()) return Report(problems);
    if (!Write(folder / "fault-map.md", PageText(rows, "fault-map.png", seconds)) ||
        !Write(folder / "fault-map.mvg", DrawingText(rows))) {
        std::printf("cannot write into %s\n", dir.c_str());
        return 1;
    }
    std::printf("fault map: %zu cells of %zu configurations in %.0f s; the rule and the fix hold in every cell\n",
                rows.size() * kCellsPerConfiguration, rows.size(), seconds);
    return 0;
}

// A fixed sample of about half a minute: the same sixteen configurations of each class,
// with all their cells. Half the subsets of the link options, loLinkChecked in every
// other one and loForceFocus in half of them, each with one of the twelve combinations of
// check state, Enabled and Visible, in turn: every combination comes up, and both
// configurations where the target takes the forced focus (loLinkChecked, loLinkEnabled
// and loForceFocus, with the target visible and enabled by the link).
// With a seed, as many configurations of each class drawn with it instead.
std::vector<Configuration> Sample(std::optional<unsigned> seed) {
    std::vector<Configuration> sample;
    for (BoxClass boxClass : {BoxClass::Library, BoxClass::Mended}) {
        std::vector<Configuration> all = Configurations(boxClass);
        if (seed) {
            std::mt19937 random(*seed);
            std::shuffle(all.begin(), all.end(), random);
            sample.insert(sample.end(), all.begin(), all.begin() + kOptionSubsets / 2);
            continue;
        }
        for (unsigned k = 0; k < kOptionSubsets / 2; ++k) {
            const unsigned options = 2 * k + k % 2;
            sample.push_back(all[options * 12 + (k * 5 + 7) % 12]);
        }
    }
    return sample;
}

std::map<std::string, std::string> CommittedCells(const std::string& file) {
    std::ifstream in(HostPath(file), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadCells(text);
}

int Draw(const std::string& file, const std::string& dir) {
    const std::vector<Row> rows = RowsOf(CommittedCells(file));
    if (rows.empty()) {
        std::printf("%s lacks cells of some configuration\n", file.c_str());
        return 1;
    }
    const std::vector<std::string> problems = Problems(rows);
    if (!problems.empty()) return Report(problems);
    if (!Write(HostPath(dir) / "fault-map.mvg", DrawingText(rows))) {
        std::printf("cannot write %s/fault-map.mvg\n", dir.c_str());
        return 1;
    }
    std::printf("fault map: drawn from the %zu cells of %s\n", rows.size() * kCellsPerConfiguration, file.c_str());
    return 0;
}

int CheckSample(const std::string& file, std::optional<unsigned> seed) {
    const auto committed = CommittedCells(file);
    if (committed.empty()) {
        std::printf("no cells in %s\n", file.c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::vector<Row> rows = Play(Sample(seed));
    std::vector<std::string> problems = Problems(rows);
    std::size_t differing = 0;
    for (const Row& row : rows) {
        const auto found = committed.find(Key(row.configuration));
        if (found == committed.end()) {
            problems.push_back("the committed map has no line for " + Key(row.configuration));
            continue;
        }
        const std::string now = CellsOf(row);
        if (now == found->second) continue;
        for (std::size_t k = 0; k < kCellsPerConfiguration; ++k) {
            if (now.compare(2 * k, 2, found->second, 2 * k, 2) == 0) continue;
            ++differing;
            problems.push_back(Key(row.configuration) + ", focus on " + NameOf(kPlaces[k / kInputs.size()]) + ", " +
                               NameOf(kInputs[k % kInputs.size()]) + ": now " + now.substr(2 * k, 2) + ", committed " +
                               found->second.substr(2 * k, 2));
        }
    }
    std::printf("fault map sample%s: %zu cells of %zu configurations in %.0f s, %zu differ from %s\n",
                seed ? (" of seed " + std::to_string(*seed)).c_str() : "", rows.size() * kCellsPerConfiguration,
                rows.size(), Seconds(started), differing, file.c_str());
    return Report(problems);
}

}  // namespace

int main(int argc, char** argv) {
    const bool full = argc == 3 && std::strcmp(argv[1], "--full") == 0;
    const bool sample = (argc == 3 || argc == 4) && std::strcmp(argv[1], "--sample") == 0;
    if (argc == 4 && std::strcmp(argv[1], "--draw") == 0) return Draw(argv[2], argv[3]);
    if (!full && !sample) {
        std::fprintf(stderr, "usage: fault_map --full DIR | --sample CELLS_FILE [SEED] | --draw CELLS_FILE DIR\n");
        return 2;
    }
    std::optional<unsigned> seed;
    if (argc == 4) seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    ff::Application = new ff::TApplication();
    ff::Application->Initialize();
    ff::Application->SetMainFormOnTaskBar(true);
    int result = 1;
    try {
        result = full ? Full(argv[2]) : CheckSample(argv[2], seed);
    } catch (const std::exception& e) {
        std::printf("fault map: %s\n", e.what());
    }
    delete ff::Application;
    return result;
}
