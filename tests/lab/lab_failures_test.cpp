// ForceFocusLab_failures (the lab with the failure points of tests/failure_points linked in) is
// started once for every pass of a counted system function in its start-up, with that
// pass failed (FF_FAIL_POINT): whatever fails while the lab builds the shipped description's
// window or shows it for the first time, the run ends in the lab's own box with exit code 1,
// or the window comes up (after the report box of a failure inside a message, answered,
// the program going on) and closes with 0. The "Application Error" box belongs only to the
// application object's own start, before the lab has read anything.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "harness/drive/answered_run.h"
#include "harness/drive/driven_program.h"
#include "harness/drive/message_box.h"
#include "harness/drive/narrow.h"

namespace tests::lab {
namespace {

using namespace harness::drive;

constexpr wchar_t kLabFailures[] = L"ForceFocusLab_failures.exe";
constexpr wchar_t kLabCaption[] = L"ForceFocusLab";
// The application's title, from its file name: the report box of a failure in a message.
constexpr wchar_t kTitle[] = L"Forcefocuslab_failures";

// The passes the application object makes before the program's first step (its icon,
// cursor, window class and window): failed, they end the program in "Application Error",
// as for ForceFocus.exe.
const std::set<std::string> kBeforeTheLab = {"LoadIconW:1", "LoadCursorW:1", "RegisterClassExW:1", "CreateWindowExW:1"};

std::wstring CountsFile() {
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + L"ff_lab_fault_counts_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
}

// Starts the lab with `point` failed ("" for none), answers each box with OK, closes the
// window once it is up with no box, and waits for the end.
AnsweredRun Launch(const std::string& point, const std::wstring& countsFile) {
    const std::wstring failPoint(point.begin(), point.end());
    SetEnvironmentVariableW(L"FF_FAIL_POINT", point.empty() ? nullptr : failPoint.c_str());
    SetEnvironmentVariableW(L"FF_FAILURE_COUNTS", countsFile.c_str());
    Program lab(kLabFailures);
    SetEnvironmentVariableW(L"FF_FAIL_POINT", nullptr);
    SetEnvironmentVariableW(L"FF_FAILURE_COUNTS", nullptr);
    return RunAnsweringBoxes(lab, L"TForm2", 20000);
}

std::string Judge(const std::string& point, const AnsweredRun& e) {
    if (e.hung) return "still running after 20 s";
    bool labBox = false;
    for (const Box& box : e.boxes) {
        if (box.caption == kLabCaption)
            labBox = true;
        else if (box.caption == L"Application Error" && !kBeforeTheLab.count(point))
            return "\"Application Error\": \"" + Narrow(box.text) + "\"";
        else if (box.caption != kTitle && box.caption != L"Application Error")
            return "a box \"" + Narrow(box.caption) + "\"";
    }
    if (e.exitCode == 0) return e.shown ? "" : "exit code 0 without the window";
    if (e.exitCode == 1) return e.boxes.empty() ? "exit code 1 without a box" : "";
    return "exit code " + std::to_string(e.exitCode) + (labBox ? " after the lab's box" : "");
}

std::string Describe(const AnsweredRun& e) {
    std::string s = e.hung ? "hung" : "exit code " + std::to_string(e.exitCode);
    if (e.shown) s += ", window shown and closed";
    for (const Box& box : e.boxes) s += ", box \"" + Narrow(box.caption) + "\": \"" + Narrow(box.text) + "\"";
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

TEST(LabFaults, EverySystemCallFailedInStartUpEndsInTheLabsBoxOrTheWindow) {
    const std::wstring countsFile = CountsFile();
    const AnsweredRun clean = Launch("", countsFile);
    ASSERT_EQ(Judge("", clean), "") << Describe(clean);
    ASSERT_TRUE(clean.shown && clean.boxes.empty()) << Describe(clean);
    std::vector<std::string> points;
    {
        std::ifstream counts{std::string(Narrow(countsFile))};
        std::string name;
        long passes = 0;
        while (counts >> name >> passes)
            if (name != "fired" && name != "alloc")
                for (long k = 1; k <= passes; ++k) points.push_back(name + ":" + std::to_string(k));
    }
    DeleteFileW(countsFile.c_str());
    ASSERT_GT(points.size(), 10u) << "the clean run wrote no counts";

    std::vector<std::string> unclean;
    int inLabBox = 0;
    for (const std::string& point : points) {
        const AnsweredRun ending = Launch(point, countsFile);
        const std::string wrong = Judge(point, ending);
        for (const Box& box : ending.boxes) inLabBox += box.caption == kLabCaption;
        std::printf("[ run      ] %s: %s%s\n", point.c_str(), Describe(ending).c_str(),
                    wrong.empty() ? "" : (" -- WRONG: " + wrong).c_str());
        std::fflush(stdout);
        if (!wrong.empty()) unclean.push_back(point + ": " + wrong);
    }
    DeleteFileW(countsFile.c_str());
    std::printf("failure points: %zu system calls, %d ended in the lab's box\n", points.size(), inLabBox);
    EXPECT_GT(inLabBox, 0) << "no failure reached the lab's box";
    for (const std::string& u : unclean) ADD_FAILURE() << u;
}

}  // namespace
}  // namespace tests::lab
