// Works a built program from the outside, as a user and the system would: starts it as a
// separate process, finds its windows by process id, reads its focus through
// GetGUIThreadInfo, sends real input through SendInput and reads its message boxes.
// Nothing here links the framework: the driver sees only what any other process sees.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ffproc {

// Where the programs under test are looked for: the driver's own folder first, then the
// folders given with --program-dir (a Unix path is translated when running under Wine).
void AddProgramDir(const std::wstring& dir);
std::wstring ProgramPath(const std::wstring& fileName);

std::wstring ClassOf(HWND wnd);
std::wstring TextOf(HWND wnd);  // WM_GETTEXT, which crosses process boundaries

// Polls `done` every `pollMs` until it holds or `timeoutMs` have passed.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD pollMs = 5);

// The controls of Form2 as the system sees them: child windows found by window class and,
// for the two edit boxes, by their place (edt1 lies above edt2).
struct Form2Windows {
    HWND form = nullptr;
    HWND edt1 = nullptr, edt2 = nullptr, ck1 = nullptr, txt1 = nullptr, txt2 = nullptr;
};

// A message box of the program: a top-level "#32770" window.
struct Box {
    HWND wnd = nullptr;
    std::wstring text;     // the static control 0xFFFF
    std::wstring caption;
    HWND owner = nullptr;
    std::vector<int> buttonIds;
    bool enabled = false;
};
Box ReadBox(HWND box);
// Presses OK the way the button itself does on a click.
void PressOk(HWND box);

// A started program; the destructor ends it if a test left it running.
class Program {
public:
    static constexpr int kNoShowCommand = -1;

    // Starts `fileName` (see ProgramPath). With a show command, the start-up information
    // carries it (STARTF_USESHOWWINDOW); without, it carries none.
    explicit Program(const std::wstring& fileName, int showCommand = kNoShowCommand);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    DWORD Pid() const { return pi_.dwProcessId; }
    DWORD MainThreadId() const { return pi_.dwThreadId; }
    HANDLE Process() const { return pi_.hProcess; }
    std::chrono::steady_clock::time_point Started() const { return started_; }
    const std::wstring& FileName() const { return fileName_; }

    bool Running() const;
    // The exit code once the process has ended within `timeoutMs`, else nothing.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs);

    // Top-level windows of this process; a null class or caption matches any.
    std::vector<HWND> TopLevelWindows(const wchar_t* windowClass, const wchar_t* caption,
                                      bool visibleOnly) const;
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

    // User plus kernel time of the process's live threads so far; negative when unreadable.
    std::chrono::microseconds CpuTime() const;

private:
    std::wstring fileName_;
    PROCESS_INFORMATION pi_{};
    std::chrono::steady_clock::time_point started_;
};

Form2Windows FindForm2Windows(HWND form);

// Real input through SendInput, as from the keyboard and mouse.
enum Modifier : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
void SendKey(WORD vk, unsigned modifiers = kNone);
// Moves the mouse to the middle of `wnd` and clicks the left button there.
void ClickCenter(HWND wnd);

// Makes `wnd` the foreground window from this process; true when the system agrees.
bool MakeForeground(HWND wnd);

}  // namespace ffproc
