/*
 * Starts a program as its own process and answers questions about it by looking from outside. The
 * constructor fills pi_, whose handles and ids serve the other methods until the destructor closes
 * the handles. The waits for a form, a box or a wanted focus share one pattern: a predicate looks
 * afresh at each poll and also gives up once the process has ended, so an early exit does not use
 * up the whole timeout and yields null.
 */
#include "harness/drive/driven_program.h"

#include <tlhelp32.h>

#include <stdexcept>

#include "framework/base/win32_handles.h"
#include "harness/drive/host_paths.h"
#include "harness/drive/polling.h"
#include "harness/drive/window_search.h"
#include "harness/form2/form2_facts.h"

namespace harness::drive {

// For a bare name find_last_of gives npos, and npos + 1 wraps to 0, so the whole string becomes
// fileName_.
Program::Program(const std::wstring& fileNameOrPath, int showCommand, const std::wstring& arguments)
    : fileName_(fileNameOrPath.substr(fileNameOrPath.find_last_of(L"\\/") + 1)), path_(ProgramPath(fileNameOrPath)) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (showCommand != kNoShowCommand) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(showCommand);
    }
    // The quotes keep a path with spaces as one argument. The string must be writable, because
    // CreateProcessW may change the command line in place.
    std::wstring commandLine = L"\"" + path_ + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    const std::wstring folder = path_.substr(0, path_.find_last_of(L"\\/"));
    started_ = std::chrono::steady_clock::now();
    if (!CreateProcessW(path_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                        &pi_))
        throw std::runtime_error("CreateProcess failed for " + Narrow(path_) + ", error " +
                                 std::to_string(GetLastError()));
}

Program::~Program() {
    if (!pi_.hProcess) return;
    if (Running()) {
        TerminateProcess(pi_.hProcess, 0xDEAD);
        // TerminateProcess returns before the process is gone, so its end is waited for, five
        // seconds at most.
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
}

// A zero timeout only tests the handle, which becomes signalled when the process ends.
bool Program::Running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Program::WaitForExit(DWORD timeoutMs) {
    if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

std::vector<HWND> Program::TopLevelWindows(const wchar_t* windowClass, const wchar_t* caption, bool visibleOnly) const {
    return TopLevelWindowsOf(Pid(), windowClass, caption, visibleOnly);
}

HWND Program::WaitForForm(DWORD timeoutMs) const {
    HWND form = nullptr;
    WaitUntil(
        [&] {
            const auto found = TopLevelWindows(nullptr, harness::form2::kCaption, true);
            form = found.empty() ? nullptr : found.front();
            return form || !Running();
        },
        timeoutMs);
    return form;
}

Form2Windows Program::WaitForForm2Windows(DWORD timeoutMs) const {
    HWND form = WaitForForm(timeoutMs);
    // The controls are looked up once, as soon as the form is visible; without a form all handles
    // stay null.
    return form ? FindForm2Windows(form) : Form2Windows{};
}

HWND Program::WaitForBox(const wchar_t* caption, DWORD timeoutMs) const {
    HWND box = nullptr;
    WaitUntil(
        [&] {
            // #32770 is the system's class for dialogs in general, so a dialog that is no message
            // box matches too.
            const auto found = TopLevelWindows(L"#32770", caption, true);
            box = found.empty() ? nullptr : found.front();
            return box || !Running();
        },
        timeoutMs);
    return box;
}

GUITHREADINFO Program::GuiInfo() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(MainThreadId(), &info)) {
        // After a failure everything is zero again, so Focus() answers null.
        info = GUITHREADINFO{};
        info.cbSize = sizeof info;
    }
    return info;
}

bool Program::WaitForFocus(HWND wnd, DWORD timeoutMs) const {
    // A null `wnd` is matched as soon as no focus is reported.
    return WaitUntil([&] { return Focus() == wnd; }, timeoutMs);
}

HWND Program::WaitForFocusWhere(const std::function<bool(HWND)>& wanted, DWORD timeoutMs, DWORD pollMs) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            // Read once per poll, so the window that `wanted` accepted is the very one returned.
            HWND focus = Focus();
            if (focus && wanted(focus)) {
                found = focus;
                return true;
            }
            return !Running();
        },
        timeoutMs, pollMs);
    return found;
}

std::chrono::microseconds Program::CpuTime() const {
    // Summed over the process's threads: Wine 8 answers GetProcessTimes for another
    // process with the caller's own times, while GetThreadTimes reads the right thread.
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    const ff::UniqueKernelHandle snapshot = ff::OwnKernelHandle(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return std::chrono::microseconds(-1);
    ULONGLONG total = 0;
    bool any = false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        // The thread snapshot covers the whole system, whatever process id it is given, hence this
        // filter.
        if (entry.th32OwnerProcessID != Pid()) continue;
        const ff::UniqueKernelHandle thread(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID));
        // A thread can end between the snapshot and this call; it is then left out of the sum.
        if (!thread) continue;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread.get(), &created, &exited, &kernel, &user)) {
            total += ticks(kernel) + ticks(user);
            any = true;
        }
    }
    // Thread times count units of 100 ns, so 25000 of them make 2500 microseconds. `any` keeps a
    // true zero apart from nothing readable, which gives -1.
    return std::chrono::microseconds(any ? static_cast<long long>(total / 10) : -1);
}

}  // namespace harness::drive
