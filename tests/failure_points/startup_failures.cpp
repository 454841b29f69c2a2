// Linked into the program variant ForceFocus_failures only (tests/process): the failure
// points of the program's start-up, configured from the environment when it loads.
//
//   FF_FAIL_POINT=name:k    the k-th pass of that point fails (CreateWindowExW:2, alloc:130)
//   FF_FAILURE_COUNTS=file    at the end of start-up, the passes of every point are written
//                           there, one "name count" a line, then "fired 0|1"
//
// Start-up runs from the load of the program until its loop would first sleep for want of
// a message (its window is up and what start-up queued is handled), or until it exits if it
// never gets there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/failure_points/failure_points.h"
#include "tests/failure_points/first_static.h"
#include "tests/failure_points/import_table.h"
#include "tests/failure_points/system_call_failures.h"

namespace tests::failure_points {
namespace {

using GetMessageFunction = BOOL(WINAPI*)(MSG*, HWND, UINT, UINT);
using ExitProcessFunction = void(WINAPI*)(UINT);

GetMessageFunction g_getMessage = nullptr;
ExitProcessFunction g_exitProcess = nullptr;
wchar_t g_countsFile[MAX_PATH] = {};

void EndStartUp() {
    if (!FailurePoints::Counting()) return;
    FailurePoints::End();
    if (!g_countsFile[0]) return;
    HANDLE file = CreateFileW(g_countsFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char line[128];
    DWORD written = 0;
    for (PointId p = 0; p < FailurePoints::Count(); ++p) {
        const int n = std::snprintf(line, sizeof line, "%s %ld\n", FailurePoints::Name(p), FailurePoints::Passes(p));
        WriteFile(file, line, static_cast<DWORD>(n), &written, nullptr);
    }
    const int n = std::snprintf(line, sizeof line, "fired %d\n", FailurePoints::Fired() ? 1 : 0);
    WriteFile(file, line, static_cast<DWORD>(n), &written, nullptr);
    CloseHandle(file);
}

// The loop takes each message with GetMessage, which sleeps when the queue is empty: the
// first call that finds nothing waiting is where the old loop's first wait was.
BOOL WINAPI GetMessageAfterStartUp(MSG* msg, HWND wnd, UINT first, UINT last) {
    if (FailurePoints::Counting()) {
        MSG waiting;
        if (!PeekMessageW(&waiting, wnd, first, last, PM_NOREMOVE)) EndStartUp();
    }
    return g_getMessage(msg, wnd, first, last);
}

void WINAPI ExitProcessAfterStartUp(UINT code) {
    EndStartUp();
    g_exitProcess(code);
}

void ArmFromEnvironment() {
    char value[128] = {};
    const DWORD length = GetEnvironmentVariableA("FF_FAIL_POINT", value, sizeof value);
    if (length == 0 || length >= sizeof value) return;
    char* colon = std::strrchr(value, ':');
    if (!colon) return;
    *colon = '\0';
    const PointId point = FailurePoints::Find(value);
    const long k = std::strtol(colon + 1, nullptr, 10);
    if (point >= 0 && k > 0) FailurePoints::Arm(point, k);
}

struct StartUpFailures {
    StartUpFailures() {
        SystemCallFailures::Install();
        g_getMessage = reinterpret_cast<GetMessageFunction>(
            ImportTable::Replace("GetMessageW", reinterpret_cast<void*>(&GetMessageAfterStartUp)));
        g_exitProcess = reinterpret_cast<ExitProcessFunction>(
            ImportTable::Replace("ExitProcess", reinterpret_cast<void*>(&ExitProcessAfterStartUp)));
        GetEnvironmentVariableW(L"FF_FAILURE_COUNTS", g_countsFile, MAX_PATH);
        ArmFromEnvironment();
        FailurePoints::Begin();
    }
};

// Before every other static object of the program, so that their start counts too.
FF_FIRST_STATIC StartUpFailures g_startUpFaults;

}  // namespace
}  // namespace tests::failure_points
