// The whole program under failure: ForceFocus_failures (the program with the failure points
// of tests/failure_points linked in) is started once per failure point of its start-up, with that
// point failed (FF_FAIL_POINT). Every run must end one of two ways: the window shown and a
// clean close (WM_CLOSE) with exit code 0, or the "Application Error" box (or the report
// box of the failure) and exit code 1. Never a crash, a hang or a silent exit.
//
// A clean run counts the points first (FF_FAILURE_COUNTS). A launch costs about two seconds
// under Wine and there are some five hundred points, so the runs are a fixed, seeded
// sample: the first pass of every counted system function, and FF_FAILURE_RUNS more points
// (allocations and later passes) drawn with a fixed seed (default 30; "all" runs every
// point). The seed is fixed so that every run plays the same points; FF_FAILURE_SEED draws
// another sample (scripts/explore gives fresh ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness/drive/answered_run.h"
#include "harness/drive/driven_program.h"
#include "harness/drive/host_paths.h"
#include "harness/drive/message_box.h"
#include "harness/drive/narrow.h"
#include "harness/drive/polling.h"
#include "harness/drive/window_search.h"

namespace tests::process {
namespace {

using namespace harness::drive;

const wchar_t kProgram[] = L"ForceFocus_failures.exe";
// The title the program takes from its file name: the first letter kept, the rest lowered.
const wchar_t kTitle[] = L"Forcefocus_failures";
constexpr unsigned kSeed = 20240611;
constexpr size_t kDefaultDrawn = 30;

using harness::drive::Narrow;

struct Point {
    std::string name;
    long k = 0;
    std::string Text() const { return name + ":" + std::to_string(k); }
};

// How one run ended, as seen from outside.
struct Ending : AnsweredRun {
    bool fired = false;  // the program says its point was reached
};

std::wstring CountsFile() {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + L"ff_fault_counts_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
}

// Starts the program with `point` failed (none: a clean run), answers each box it shows
// with OK, closes its window once it is up with nothing else shown, and waits for its end.
Ending Launch(const Point* point, const std::wstring& countsFile) {
    const std::wstring failPoint =
        point ? std::wstring(point->name.begin(), point->name.end()) + L":" + std::to_wstring(point->k) : L"";
    SetEnvironmentVariableW(L"FF_FAIL_POINT", point ? failPoint.c_str() : nullptr);
    SetEnvironmentVariableW(L"FF_FAILURE_COUNTS", countsFile.c_str());
    DeleteFileW(countsFile.c_str());
    Ending ending;
    Program program(kProgram);
    SetEnvironmentVariableW(L"FF_FAIL_POINT", nullptr);
    SetEnvironmentVariableW(L"FF_FAILURE_COUNTS", nullptr);

    static_cast<AnsweredRun&>(ending) = RunAnsweringBoxes(program, L"TForm2", 20000);

    std::ifstream counts{std::string(Narrow(countsFile))};
    std::string name;
    long value = 0;
    while (counts >> name >> value)
        if (name == "fired") ending.fired = value != 0;
    return ending;
}

// What is wrong with how a run ended, or nothing.
std::string Judge(const Ending& e) {
    if (e.hung) return "still running after 20 s";
    const std::wregex lastChance(L"Exception (\\w+) in module (\\S+) at ([0-9A-F]{16})\\.\r\n([^\r\n]+)\r\n");
    for (const Box& box : e.boxes) {
        if (box.caption == L"Application Error") {
            if (!std::regex_match(box.text, lastChance))
                return "an \"Application Error\" box that names no failure of the framework: \"" + Narrow(box.text) +
                       "\"";
        } else if (box.caption != kTitle) {
            return "a box \"" + Narrow(box.caption) + "\": \"" + Narrow(box.text) + "\"";
        }
    }
    switch (e.exitCode) {
    case 0: return e.shown ? "" : "exit code 0 without the window";
    case 1: return e.boxes.empty() ? "exit code 1 without a box" : "";
    default: {
        std::ostringstream s;
        s << "exit code 0x" << std::hex << e.exitCode;
        return s.str();
    }
    }
}

std::string Describe(const Ending& e) {
    std::string s = e.hung ? "hung" : "exit code " + std::to_string(e.exitCode);
    if (e.shown) s += ", window shown and closed";
    for (const Box& box : e.boxes) s += ", box \"" + Narrow(box.caption) + "\": \"" + Narrow(box.text) + "\"";
    if (!e.fired) s += " (the point was not reached)";
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

unsigned SampleSeed() {
    const char* value = std::getenv("FF_FAILURE_SEED");
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : kSeed;
}

// The first pass of every system function, then `drawn` more drawn with `seed`.
std::vector<Point> Sample(const std::vector<Point>& all, size_t drawn, unsigned seed) {
    std::vector<Point> chosen, rest;
    for (const Point& p : all) (p.name != "alloc" && p.k == 1 ? chosen : rest).push_back(p);
    std::mt19937 random(seed);
    std::shuffle(rest.begin(), rest.end(), random);
    rest.resize(std::min(drawn, rest.size()));
    chosen.insert(chosen.end(), rest.begin(), rest.end());
    return chosen;
}

size_t Drawn(size_t all) {
    const char* value = std::getenv("FF_FAILURE_RUNS");
    if (!value || !*value) return kDefaultDrawn;
    if (std::string(value) == "all") return all;
    return static_cast<size_t>(std::max(0L, std::strtol(value, nullptr, 10)));
}

TEST(FailureInjection, EveryStartUpFailurePointEndsInTheWindowOrTheErrorBox) {
    const auto start = std::chrono::steady_clock::now();
    const std::wstring countsFile = CountsFile();

    const Ending clean = Launch(nullptr, countsFile);
    ASSERT_EQ(Judge(clean), "") << Describe(clean);
    ASSERT_TRUE(clean.shown && clean.boxes.empty()) << Describe(clean);
    std::vector<Point> all;
    {
        std::ifstream counts{std::string(Narrow(countsFile))};
        std::string name;
        long passes = 0;
        while (counts >> name >> passes)
            if (name != "fired")
                for (long k = 1; k <= passes; ++k) all.push_back({name, k});
    }
    DeleteFileW(countsFile.c_str());
    ASSERT_GT(all.size(), 100u) << "the clean run wrote no counts";
    const long systemCalls = std::count_if(all.begin(), all.end(), [](const Point& p) { return p.name != "alloc"; });

    const unsigned seed = SampleSeed();
    const std::vector<Point> runs = Sample(all, Drawn(all.size()), seed);
    std::vector<std::string> unclean;
    int reached = 0;
    for (const Point& point : runs) {
        const Ending ending = Launch(&point, countsFile);
        reached += ending.fired;
        const std::string wrong = Judge(ending);
        std::printf("[ run      ] %s: %s%s\n", point.Text().c_str(), Describe(ending).c_str(),
                    wrong.empty() ? "" : (" -- NOT CLEAN: " + wrong).c_str());
        std::fflush(stdout);
        if (!wrong.empty()) unclean.push_back(point.Text() + ": " + wrong);
    }
    DeleteFileW(countsFile.c_str());

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "failure points: %zu (%ld system calls, %zu allocations); %zu runs (%s, seed %u), %d reached "
        "their point; not clean: %zu; %.1f s\n",
        all.size(), systemCalls, all.size() - static_cast<size_t>(systemCalls), runs.size(),
        runs.size() == all.size() ? "every point" : "a sample", seed, reached, unclean.size(), seconds);
    for (const auto& u : unclean) std::printf("  %s\n", u.c_str());
    std::fflush(stdout);
    EXPECT_TRUE(unclean.empty());
    EXPECT_GT(reached, 0);
}

}  // namespace
}  // namespace tests::process
