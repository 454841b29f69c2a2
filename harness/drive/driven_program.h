// A program started as a separate process and watched from outside: its windows by process
// id, its focus through GetGUIThreadInfo, its CPU time. Nothing here links the framework:
// the driver sees only what any other process sees.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/drive/form2_windows.h"

namespace harness::drive {

class Program {
public:
    static constexpr int kNoShowCommand = -1;

    // Starts `fileNameOrPath` (see ProgramPath) in its own folder. With a show command,
    // the start-up information carries it (STARTF_USESHOWWINDOW); without, it carries
    // none. `arguments` follow the program's path on its command line, as they are.
    // Throws std::runtime_error when the system refuses to start it.
    explicit Program(const std::wstring& fileNameOrPath, int showCommand = kNoShowCommand,
                     const std::wstring& arguments = {});
    // Ends the process if it still runs.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    DWORD Pid() const { return pi_.dwProcessId; }
    DWORD MainThreadId() const { return pi_.dwThreadId; }
    HANDLE Process() const { return pi_.hProcess; }
    std::chrono::steady_clock::time_point Started() const { return started_; }
    const std::wstring& FileName() const { return fileName_; }
    const std::wstring& Path() const { return path_; }

    bool Running() const;
    // The exit code once the process has ended within `timeoutMs`, else nothing.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs);

    // Top-level windows of this process; a null class or caption matches any.
    std::vector<HWND> TopLevelWindows(const wchar_t* windowClass, const wchar_t* caption, bool visibleOnly) const;
    // The visible top-level window "Form2" of this process, waited for.
    HWND WaitForForm(DWORD timeoutMs = 20000) const;
    Form2Windows WaitForForm2Windows(DWORD timeoutMs = 20000) const;
    // The program's message box with this caption (any caption when null), waited for.
    HWND WaitForBox(const wchar_t* caption, DWORD timeoutMs = 20000) const;
    std::vector<HWND> Boxes() const { return TopLevelWindows(L"#32770", nullptr, true); }

    // The GUI state of the program's main thread (focus, active window, capture).
    GUITHREADINFO GuiInfo() const;
    HWND Focus() const { return GuiInfo().hwndFocus; }
    bool WaitForFocus(HWND wnd, DWORD timeoutMs = 5000) const;
    // Polls the focus every `pollMs` until `wanted` accepts it; that window, or null when
    // the time ran out or the process ended.
    HWND WaitForFocusWhere(const std::function<bool(HWND)>& wanted, DWORD timeoutMs, DWORD pollMs = 1) const;

    // User plus kernel time of the process's live threads so far; negative when unreadable.
    std::chrono::microseconds CpuTime() const;

private:
    std::wstring fileName_;
    std::wstring path_;
    PROCESS_INFORMATION pi_{};
    std::chrono::steady_clock::time_point started_;
};

}  // namespace harness::drive
