/*
 * Drives a separate process through plain Win32 calls: it finds the executable, starts it, locates
 * its windows, reads their state and feeds them input. A Program owns the process and thread
 * handles, and its process id and main thread id are the keys for the window searches and focus
 * queries. Waiting is done by polling through WaitUntil, since the windows belong to another
 * process and appear in their own time. Searches that find nothing give null handles or empty
 * results, while a failed start throws. Keyboard and mouse input goes to the system as a whole, so
 * the target window has to be in the foreground first.
 */
#include "driver.h"

#include <tlhelp32.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace ffproc {

namespace {

// Built on first use with this executable's own folder as the first entry. The list only grows, so
// it is never empty and ProgramPath may call front() on it.
std::vector<std::wstring>& ProgramDirs() {
    static std::vector<std::wstring> dirs = [] {
        wchar_t path[MAX_PATH] = {};
        const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring self(path, n);
        return std::vector<std::wstring>{self.substr(0, self.find_last_of(L"\\/"))};
    }();
    return dirs;
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The first call only measures. The length is passed explicitly, so no terminating null is counted
// or written into the result.
std::string Narrow(const std::wstring& s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// ctest passes build-tree paths as the host sees them; under Wine they need a drive.
std::wstring ToWindowsPath(const std::wstring& dir) {
    // Only a path starting with a slash needs translating; drive paths and relative ones pass
    // through unchanged.
    if (dir.empty() || dir[0] != L'/') return dir;
    using DosName = WCHAR*(CDECL*)(LPCSTR);
    // Wine's kernel32 exports this function and Windows' own does not, so it is looked up at run
    // time; linking to it directly would keep the driver from starting on Windows.
    auto toDos = reinterpret_cast<DosName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!toDos) return dir;
    WCHAR* converted = toDos(Narrow(dir).c_str());
    if (!converted) return dir;
    std::wstring result = converted;
    // The converted path was allocated on the process heap and belongs to the caller, so it is
    // copied first and then freed here.
    HeapFree(GetProcessHeap(), 0, converted);
    return result;
}

struct WindowSearch {
    DWORD pid;
    const wchar_t* windowClass;
    const wchar_t* caption;
    bool visibleOnly;
    std::vector<HWND> found;
};

// Returns TRUE even for a mismatch, because FALSE would end the enumeration. The caption is
// compared last: TextOf sends messages that may each wait two seconds, so windows of other
// processes are ruled out before they are asked anything.
BOOL CALLBACK CollectTopLevel(HWND wnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != search->pid) return TRUE;
    if (search->visibleOnly && !IsWindowVisible(wnd)) return TRUE;
    if (search->windowClass && ClassOf(wnd) != search->windowClass) return TRUE;
    if (search->caption && TextOf(wnd) != search->caption) return TRUE;
    search->found.push_back(wnd);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND wnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(wnd);
    return TRUE;
}

// EnumChildWindows also walks grandchildren and deeper, so windows whose parent is another control
// are dropped afterwards.
std::vector<HWND> DirectChildren(HWND parent) {
    std::vector<HWND> all;
    EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&all));
    std::erase_if(all, [parent](HWND w) { return GetParent(w) != parent; });
    return all;
}

// Gives the window's top left corner in its parent's client coordinates, which makes siblings
// comparable wherever the form stands on the screen.
POINT ClientOrigin(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    POINT p{r.left, r.top};
    ScreenToClient(GetParent(wnd), &p);
    return p;
}

// The arrow keys share their virtual key codes with the numeric keypad; the extended flag marks
// them as the dedicated keys.
INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

// Absolute mouse input runs from 0 to 65535 across the primary screen, whatever its resolution. On
// a 1920-pixel width, x = 1919 gives 65535 and x = 960 gives 32785; adding half the width before
// dividing limits the truncation error.
INPUT MouseInput(POINT screen, DWORD flags) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((screen.x * 65535LL + sw / 2) / (sw - 1));
    in.mi.dy = static_cast<LONG>((screen.y * 65535LL + sh / 2) / (sh - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return in;
}

}  // namespace

void AddProgramDir(const std::wstring& dir) { ProgramDirs().push_back(ToWindowsPath(dir)); }

// The first folder that has the file wins, in the order the folders were added. With no match the
// path in the driver's own folder is returned, so the start fails with an error that names a
// concrete path.
std::wstring ProgramPath(const std::wstring& fileName) {
    for (const auto& dir : ProgramDirs()) {
        std::wstring path = dir + L"\\" + fileName;
        if (FileExists(path)) return path;
    }
    return ProgramDirs().front() + L"\\" + fileName;
}

std::wstring ClassOf(HWND wnd) {
    wchar_t name[256] = {};
    const int n = GetClassNameW(wnd, name, 256);
    return std::wstring(name, static_cast<size_t>(std::max(n, 0)));
}

std::wstring TextOf(HWND wnd) {
    // WM_GETTEXT is marshalled across processes; GetWindowText would not ask the window.
    DWORD_PTR length = 0;
    // The timeout keeps a hung program from hanging the driver too. An empty result can therefore
    // mean no text or no answer.
    if (!SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    // One extra character holds the terminating null, which the resize below removes again: a
    // length of 5 makes a buffer of 6 and a result of 5. If the text shrank between the two
    // messages, the smaller copied count is used.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             2000, &copied))
        return {};
    text.resize(std::min<size_t>(copied, length));
    return text;
}

// The condition is checked before the deadline, so it is evaluated at least once even with a zero
// timeout, and once more after the last sleep. A slow condition can overrun the timeout, as its
// own running time is not cut short.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD pollMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        Sleep(pollMs);
    }
}

Box ReadBox(HWND wnd) {
    Box box;
    box.wnd = wnd;
    box.caption = TextOf(wnd);
    if (HWND text = GetDlgItem(wnd, 0xFFFF)) box.text = TextOf(text);
    box.owner = GetWindow(wnd, GW_OWNER);
    box.enabled = IsWindowEnabled(wnd);
    // Window class names are case-insensitive, hence the comparison that ignores case. The ids
    // follow the enumeration order of the buttons.
    for (HWND child : DirectChildren(wnd))
        if (!lstrcmpiW(ClassOf(child).c_str(), L"Button")) box.buttonIds.push_back(GetDlgCtrlID(child));
    return box;
}

// Posting returns at once, whereas a sent click would wait for the box to handle it. A box without
// an OK button is asked to close instead.
void PressOk(HWND box) {
    HWND ok = GetDlgItem(box, IDOK);
    PostMessageW(ok ? ok : box, ok ? BM_CLICK : WM_CLOSE, 0, 0);
}

Program::Program(const std::wstring& fileName, int showCommand) : fileName_(fileName) {
    const std::wstring path = ProgramPath(fileName);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (showCommand != kNoShowCommand) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(showCommand);
    }
    // The quotes keep a path with spaces together as one argument. CreateProcessW may modify the
    // command line, so it gets a writable string.
    std::wstring commandLine = L"\"" + path + L"\"";
    // Taken before the process is created, so times measured from Started() include the launch
    // itself.
    started_ = std::chrono::steady_clock::now();
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_))
        throw std::runtime_error("CreateProcess failed for " + Narrow(path) + ", error " +
                                 std::to_string(GetLastError()));
}

Program::~Program() {
    if (!pi_.hProcess) return;
    if (Running()) {
        // Termination is asynchronous, so the wait gives the process up to five seconds to be gone
        // before the handles are closed.
        TerminateProcess(pi_.hProcess, 0xDEAD);
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
}

// A zero timeout asks for the state without blocking.
bool Program::Running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

// The exit code is read only after the handle is signalled; before that, GetExitCodeProcess would
// report STILL_ACTIVE. The handle stays signalled, so a later call gives the same code.
std::optional<DWORD> Program::WaitForExit(DWORD timeoutMs) {
    if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

std::vector<HWND> Program::TopLevelWindows(const wchar_t* windowClass, const wchar_t* caption,
                                           bool visibleOnly) const {
    WindowSearch search{Pid(), windowClass, caption, visibleOnly, {}};
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Polling also stops when the process ends, so a program that dies during start-up does not cost
// the full timeout. Null means either that or a timeout; Running() tells them apart.
HWND Program::WaitForForm(DWORD timeoutMs) const {
    HWND form = nullptr;
    WaitUntil([&] {
        const auto found = TopLevelWindows(nullptr, L"Form2", true);
        form = found.empty() ? nullptr : found.front();
        return form || !Running();
    }, timeoutMs);
    return form;
}

Form2Windows Program::WaitForForm2Windows(DWORD timeoutMs) const {
    HWND form = WaitForForm(timeoutMs);
    return form ? FindForm2Windows(form) : Form2Windows{};
}

// Like WaitForForm, gives up early with null once the process has ended.
HWND Program::WaitForBox(const wchar_t* caption, DWORD timeoutMs) const {
    HWND box = nullptr;
    WaitUntil([&] {
        const auto found = TopLevelWindows(L"#32770", caption, true);
        box = found.empty() ? nullptr : found.front();
        return box || !Running();
    }, timeoutMs);
    return box;
}

GUITHREADINFO Program::GuiInfo() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // On failure, such as after the thread has ended, the structure is cleared again so that
    // Focus() yields null rather than leftover data.
    if (!GetGUIThreadInfo(MainThreadId(), &info)) {
        info = GUITHREADINFO{};
        info.cbSize = sizeof info;
    }
    return info;
}

bool Program::WaitForFocus(HWND wnd, DWORD timeoutMs) const {
    return WaitUntil([&] { return Focus() == wnd; }, timeoutMs);
}

std::chrono::microseconds Program::CpuTime() const {
    // Summed over the process's threads: Wine 8 answers GetProcessTimes for another
    // process with the caller's own times, while GetThreadTimes reads the right thread.
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // The snapshot lists the threads of the whole system whatever process id is passed, which is
    // why each entry's owner is checked below.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return std::chrono::microseconds(-1);
    ULONGLONG total = 0;
    bool any = false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != Pid()) continue;
        HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        // A thread may end between the snapshot and this call; it is skipped and its time is left
        // out of the sum.
        if (!thread) continue;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
            total += ticks(kernel) + ticks(user);
            any = true;
        }
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    // Thread times count in units of 100 ns, so 156250 ticks become 15625 microseconds. The flag
    // separates a true zero from no readable thread, which gives -1.
    return std::chrono::microseconds(any ? static_cast<long long>(total / 10) : -1);
}

Form2Windows FindForm2Windows(HWND form) {
    Form2Windows w;
    w.form = form;
    std::vector<HWND> edits, texts;
    for (HWND child : DirectChildren(form)) {
        const std::wstring cls = ClassOf(child);
        if (cls == L"TEdit") edits.push_back(child);
        else if (cls == L"TStaticText") texts.push_back(child);
        else if (cls == L"TJvCheckBox") w.ck1 = child;
    }
    // Orders controls from top to bottom, then left to right, because the enumeration follows the
    // z-order and not the layout. Edits at y = 40 and y = 10 sort so that the one at 10 becomes
    // edt1.
    auto byPlace = [](HWND a, HWND b) {
        const POINT pa = ClientOrigin(a), pb = ClientOrigin(b);
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    };
    std::sort(edits.begin(), edits.end(), byPlace);
    std::sort(texts.begin(), texts.end(), byPlace);
    // The handles are assigned only when exactly two were found; with another count they stay null
    // instead of naming the wrong control.
    if (edits.size() == 2) {
        w.edt1 = edits[0];
        w.edt2 = edits[1];
    }
    if (texts.size() == 2) {
        w.txt1 = texts[0];
        w.txt2 = texts[1];
    }
    return w;
}

// Modifiers are released in reverse order around the key: Ctrl+Shift gives Ctrl down, Shift down,
// key down, key up, Shift up, Ctrl up. Sending them in one SendInput call keeps other input from
// slipping in between.
void SendKey(WORD vk, unsigned modifiers) {
    std::vector<WORD> mods;
    if (modifiers & kCtrl) mods.push_back(VK_CONTROL);
    if (modifiers & kShift) mods.push_back(VK_SHIFT);
    if (modifiers & kAlt) mods.push_back(VK_MENU);
    std::vector<INPUT> inputs;
    for (WORD m : mods) inputs.push_back(KeyInput(m, false));
    inputs.push_back(KeyInput(vk, false));
    inputs.push_back(KeyInput(vk, true));
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) inputs.push_back(KeyInput(*it, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickCenter(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    INPUT move = MouseInput(p, MOUSEEVENTF_MOVE);
    SendInput(1, &move, sizeof(INPUT));
    // Leaves the move time to be processed before the click. The press and release carry no move
    // flag, so they happen wherever the pointer then is.
    Sleep(30);
    INPUT click[2] = {MouseInput(p, MOUSEEVENTF_LEFTDOWN), MouseInput(p, MOUSEEVENTF_LEFTUP)};
    SendInput(2, click, sizeof(INPUT));
}

bool MakeForeground(HWND wnd) {
    // Under Wine the X focus events of the switch arrive a moment later and may hand the
    // foreground on to the desktop window; so the switch counts only once it has held for
    // a while, and is made again if it did not.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The call's own result is ignored, since only the foreground window observed afterwards
        // counts.
        SetForegroundWindow(wnd);
        if (!WaitUntil([&] { return GetForegroundWindow() == wnd; }, 1000)) continue;
        // The wait is for the foreground to be lost, so running out its 300 ms is the success
        // case. With five attempts of up to 1.3 s each, giving up takes about 6.5 s at most.
        if (!WaitUntil([&] { return GetForegroundWindow() != wnd; }, 300, 10)) return true;
    }
    return false;
}

}  // namespace ffproc
