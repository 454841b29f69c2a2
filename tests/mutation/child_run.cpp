/*
 * Runs the current executable again as a child that shares its standard streams, waits without a
 * time limit and hands back the exit code, which the two helpers below classify and print.
 */
#include "tests/mutation/child_run.h"

#include <windows.h>

#include <cstdio>

#include "framework/base/win32_handles.h"

namespace tests {

unsigned long RunThisProgramAgain(const std::wstring& arguments) {
    wchar_t path[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, path, MAX_PATH)) return kExitNotRun;
    std::wstring command = L"\"" + std::wstring(path) + L"\" " + arguments;
    // Text still buffered here would otherwise appear after the child's output.
    std::fflush(stdout);
    std::fflush(stderr);
    // The child writes to our output: inheritable copies of our standard handles.
    auto inheritable = [](DWORD which) {
        HANDLE copy = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetStdHandle(which), GetCurrentProcess(), &copy, 0, TRUE,
                        DUPLICATE_SAME_ACCESS);
        return ff::UniqueKernelHandle(copy);
    };
    ff::UniqueKernelHandle in = inheritable(STD_INPUT_HANDLE), out = inheritable(STD_OUTPUT_HANDLE),
                           err = inheritable(STD_ERROR_HANDLE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, hence the mutable buffer of a local string.
    // The TRUE lets the child inherit the handle copies.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return kExitNotRun;
    ff::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    // Stays the result if the exit code cannot be read.
    DWORD code = kExitNotRun;
    GetExitCodeProcess(process.get(), &code);
    return code;
}

bool IsCrash(unsigned long exitCode) {
    // An exception code such as 0xC0000005 differs from all three agreed codes, so it counts as a
    // crash.
    return exitCode != kExitClean && exitCode != kExitFailed && exitCode != kExitNotRun;
}

std::string HexExitCode(unsigned long exitCode) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", exitCode);
    return text;
}

}  // namespace tests
