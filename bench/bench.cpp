// bench.exe: the figures of ForceFocus against the same window made directly with the
// system's calls (baseline.exe, bench/baseline). Each figure is a median over repeated
// runs, printed beside the baseline's, measured in the same run, and their ratio.
//
//   bench.exe [--forcefocus=PATH] [--baseline=PATH] [--only=LIST] [--quick]
//             [--pairs=N] [--samples=N] [--iterations=N] [--nav-samples=N] [--tabs=N]
//             [--idle-runs=N] [--idle-seconds=N]
//
// Defaults: 20 start-up pairs; construction 15 samples of 200 windows; navigation 10
// samples of 2,000 TABs; idle 3 runs of 10 s per state. --quick takes a few of each.
// LIST is a comma-separated subset of startup, construction, navigation, idle (which
// includes memory). Paths may be host paths (/work/...) when running under Wine. Exit
// code 0 when every figure could be taken, 1 when a measurement failed (the figures are
// not timed tests: a missed goal is printed, never a failure).
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "baseline/baseline_window.h"
#include "framework/application.h"
#include "window/Unit2.h"

namespace {

// ---- small helpers ------------------------------------------------------------------

double NowMs() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / frequency;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Narrow(const std::wstring& s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string List(const std::vector<double>& v, const char* format = "%.1f") {
    std::string out;
    char buffer[32];
    for (double x : v) {
        std::snprintf(buffer, sizeof buffer, format, x);
        if (!out.empty()) out += ' ';
        out += buffer;
    }
    return out;
}

// A host path, as the build gives it, needs a drive letter under Wine.
std::wstring ToWindowsPath(const std::wstring& path) {
    if (path.empty() || path[0] != L'/') return path;
    using DosName = WCHAR*(CDECL*)(LPCSTR);
    auto toDos = reinterpret_cast<DosName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!toDos) return path;
    WCHAR* converted = toDos(Narrow(path).c_str());
    if (!converted) return path;
    std::wstring result = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return result;
}

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self(path, n);
    return self.substr(0, self.find_last_of(L"\\/"));
}

bool FileExists(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<unsigned long long> FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring ClassOf(HWND wnd) {
    wchar_t name[64] = {};
    GetClassNameW(wnd, name, 64);
    return name;
}

// WM_GETTEXT, which crosses process boundaries (GetWindowText does not ask the window).
std::wstring TextOf(HWND wnd) {
    wchar_t text[256] = {};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(wnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &result))
        return {};
    return text;
}

// Either program's edt1: an edit box (the system's "Edit" or the framework's "TEdit",
// built on it) with the text "editbox" in a visible top-level window.
bool IsEdt1(HWND wnd) {
    std::wstring cls = ClassOf(wnd);
    CharLowerBuffW(cls.data(), static_cast<DWORD>(cls.size()));
    if (cls != L"edit" && cls != L"tedit") return false;
    if (!IsWindowVisible(GetAncestor(wnd, GA_ROOT))) return false;
    return TextOf(wnd) == L"editbox";
}

struct Program {
    std::wstring name;  // as printed
    std::wstring path;
};

std::string Label(const Program& p) { return Narrow(p.name); }

// ---- Linux process statistics, for the wake-ups (read through Wine's Z: drive) -------

// The whole content of a small file (procfs files report no size, so read to the end).
std::optional<std::string> ReadSmallFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
    CloseHandle(file);
    return content;
}

std::vector<std::wstring> DirectoryNames(const std::wstring& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (data.cFileName[0] != L'.') names.emplace_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

bool AllDigits(const std::wstring& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Under Wine each Windows process is a host process whose command line is the Windows
// path it was started with, and whose environment is that of the Wine process that started
// it (the Windows environment block does not reach the host). So a program is told apart
// from the same program run by anyone else by its path, our prefix, and by being new.
std::set<std::wstring> HostProcesses(const std::wstring& windowsPath) {
    std::set<std::wstring> found;
    const std::wstring proc = L"Z:\\proc";
    std::string path = Narrow(windowsPath);
    CharLowerBuffA(path.data(), static_cast<DWORD>(path.size()));
    wchar_t prefixW[MAX_PATH] = {};
    const std::string prefix = GetEnvironmentVariableW(L"WINEPREFIX", prefixW, MAX_PATH)
                                   ? "WINEPREFIX=" + Narrow(prefixW) : std::string();
    for (const std::wstring& name : DirectoryNames(proc)) {
        if (!AllDigits(name)) continue;
        auto cmdline = ReadSmallFile(proc + L"\\" + name + L"\\cmdline");
        if (!cmdline || cmdline->empty()) continue;
        std::string first = cmdline->substr(0, cmdline->find('\0'));
        CharLowerBuffA(first.data(), static_cast<DWORD>(first.size()));
        if (first != path) continue;
        if (!prefix.empty()) {
            auto env = ReadSmallFile(proc + L"\\" + name + L"\\environ");
            if (!env || (std::string(1, '\0') + *env).find(std::string(1, '\0') + prefix + '\0') == std::string::npos)
                continue;
        }
        found.insert(proc + L"\\" + name);
    }
    return found;
}

// Resident memory of a host process as its status file gives it (kB).
struct HostMemory {
    double anonKb = 0, rssKb = 0;
};
std::optional<HostMemory> ReadHostMemory(const std::wstring& procDir) {
    auto text = ReadSmallFile(procDir + L"\\status");
    if (!text) return std::nullopt;
    HostMemory m;
    bool anon = false, rss = false;
    for (size_t at = 0; at < text->size();) {
        size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(at, end - at);
        double kb = 0;
        if (std::sscanf(line.c_str(), "RssAnon: %lf", &kb) == 1) { m.anonKb = kb; anon = true; }
        if (std::sscanf(line.c_str(), "VmRSS: %lf", &kb) == 1) { m.rssKb = kb; rss = true; }
        at = end + 1;
    }
    if (!anon || !rss) return std::nullopt;
    return m;
}

// Run time and number of times on a CPU (each one a wake-up), summed over the threads.
struct SchedStat {
    double runMs = 0;
    unsigned long long slices = 0;
    int threads = 0;
};

std::optional<SchedStat> ReadSchedStat(const std::wstring& procDir) {
    SchedStat total;
    for (const std::wstring& task : DirectoryNames(procDir + L"\\task")) {
        auto text = ReadSmallFile(procDir + L"\\task\\" + task + L"\\schedstat");
        if (!text) continue;
        unsigned long long run = 0, wait = 0, slices = 0;
        if (std::sscanf(text->c_str(), "%llu %llu %llu", &run, &wait, &slices) != 3) continue;
        total.runMs += static_cast<double>(run) / 1e6;
        total.slices += slices;
        ++total.threads;
    }
    if (total.threads == 0) return std::nullopt;
    return total;
}

// ---- a program started from here ----------------------------------------------------

class Child {
public:
    // Starts `path`; false when the system refused.
    bool Start(const std::wstring& path) {
        path_ = path;
        std::wstring commandLine = L"\"" + path + L"\"";
        const std::wstring folder = path.substr(0, path.find_last_of(L"\\/"));
        STARTUPINFOW si{};
        si.cb = sizeof si;
        started_ = NowMs();
        if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                            &si, &pi_))
            return false;
        return true;
    }

    ~Child() {
        if (!pi_.hProcess) return;
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 99);
            WaitForSingleObject(pi_.hProcess, 10000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }

    // Polls the program's GUI thread until the focus is in edt1; the milliseconds since
    // the process was started, or nothing (timeout, or the process ended).
    std::optional<double> WaitForEdt1(DWORD timeoutMs) {
        for (;;) {
            GUITHREADINFO gi{};
            gi.cbSize = sizeof gi;
            if (GetGUIThreadInfo(pi_.dwThreadId, &gi) && gi.hwndFocus && IsEdt1(gi.hwndFocus)) {
                const double at = NowMs();
                edt1_ = gi.hwndFocus;
                return at - started_;
            }
            if (WaitForSingleObject(pi_.hProcess, 1) == WAIT_OBJECT_0) return std::nullopt;
            if (NowMs() - started_ > timeoutMs) return std::nullopt;
        }
    }

    // Closes the window as the user would and waits; the exit code, or nothing.
    std::optional<DWORD> Close() {
        HWND form = edt1_ ? GetAncestor(edt1_, GA_ROOT) : nullptr;
        if (!form || !PostMessageW(form, WM_CLOSE, 0, 0)) return std::nullopt;
        if (WaitForSingleObject(pi_.hProcess, 10000) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

    HANDLE Process() const { return pi_.hProcess; }
    DWORD Pid() const { return pi_.dwProcessId; }
    DWORD MainThreadId() const { return pi_.dwThreadId; }
    // The host process of this program (Wine), or nothing. `before` lists those of the same
    // program that ran before it was started.
    std::optional<std::wstring> HostProcess(const std::set<std::wstring>& before) const {
        std::optional<std::wstring> found;
        for (const std::wstring& p : HostProcesses(path_)) {
            if (before.count(p)) continue;
            if (found) return std::nullopt;  // two new ones: cannot tell which
            found = p;
        }
        return found;
    }

    double CpuMs() const {
        FILETIME created, exited, kernel, user;
        if (!GetProcessTimes(pi_.hProcess, &created, &exited, &kernel, &user)) return -1;
        auto ticks = [](const FILETIME& f) {
            return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
        };
        return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
    }

private:
    PROCESS_INFORMATION pi_{};
    double started_ = 0;
    std::wstring path_;
    HWND edt1_ = nullptr;
};

// ---- output -------------------------------------------------------------------------

bool g_failed = false;

void Fail(const std::string& what) {
    std::printf("  MEASUREMENT FAILED: %s\n", what.c_str());
    std::fflush(stdout);
    g_failed = true;
}

// Closes a measured program as the user would; a failure when it does not end with 0.
bool CloseCleanly(Child& child, const Program& program) {
    const auto code = child.Close();
    if (code && *code == 0) return true;
    Fail(Label(program) + ": did not end with exit code 0 after WM_CLOSE");
    return false;
}

void Heading(const char* title) {
    std::printf("\n== %s\n", title);
    std::fflush(stdout);
}

// One figure: ours beside the baseline's, their ratio, and the goal for the ratio.
void RatioLine(const char* what, const char* unit, double ours, double base, double goal) {
    const double ratio = base > 0 ? ours / base : 0;
    std::printf("  %-34s ForceFocus %9.3f %s   baseline %9.3f %s   ratio %.2f   goal <= %.2f: %s\n", what, ours,
                unit, base, unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
    std::fflush(stdout);
}

// ---- the figures --------------------------------------------------------------------

struct Options {
    Program ours{L"ForceFocus.exe", L""};
    Program base{L"baseline.exe", L""};
    std::set<std::string> only;
    int pairs = 20;
    int constructionSamples = 15, constructionIterations = 200;
    // Short samples, taken in turn, keep a burst of load on the machine from deciding the
    // median; the figure is given per 10,000 TABs.
    int navigationSamples = 10, tabs = 2000;
    int idleRuns = 3, idleSeconds = 10;
    bool Wants(const char* name) const { return only.empty() || only.count(name) > 0; }
};

void StartUp(const Options& o) {
    Heading("Start-up: CreateProcessW until the focus is in edt1 (GetGUIThreadInfo, polled every ms)");
    std::vector<double> times[2];
    const Program* programs[2] = {&o.ours, &o.base};
    // One pair first to warm the file cache and Wine's own start-up, not counted.
    for (int pair = -1; pair < o.pairs; ++pair) {
        // Alternate which of the two goes first, so that a drift of the machine's load
        // favours neither.
        for (int k = 0; k < 2; ++k) {
            const int which = (pair & 1) ? 1 - k : k;
            Child child;
            if (!child.Start(programs[which]->path)) {
                Fail("could not start " + Label(*programs[which]));
                return;
            }
            const auto ms = child.WaitForEdt1(30000);
            if (!ms) {
                Fail(Label(*programs[which]) + ": the focus never reached edt1");
                return;
            }
            if (!CloseCleanly(child, *programs[which])) return;
            if (pair >= 0) times[which].push_back(*ms);
        }
    }
    std::printf("  ForceFocus.exe (ms): %s\n", List(times[0]).c_str());
    std::printf("  baseline.exe   (ms): %s\n", List(times[1]).c_str());
    RatioLine("start-up, median", "ms", Median(times[0]), Median(times[1]), 1.10);
    // Start-up under Wine takes a handful of processes (the program, the wineserver, the X
    // server) taking turns; on a busy machine a run waits for a CPU now and then, which
    // adds tens of milliseconds to single runs. The fastest runs show the undisturbed cost.
    std::vector<double> ratios;
    for (size_t i = 0; i < times[0].size() && i < times[1].size(); ++i) ratios.push_back(times[0][i] / times[1][i]);
    std::printf("  %-34s ForceFocus %9.3f ms   baseline %9.3f ms   ratio %.2f\n", "  fastest run",
                *std::min_element(times[0].begin(), times[0].end()), *std::min_element(times[1].begin(), times[1].end()),
                *std::min_element(times[0].begin(), times[0].end()) / *std::min_element(times[1].begin(), times[1].end()));
    std::printf("  %-34s %.2f\n", "  median of the pairs' ratios", Median(ratios));
}

struct IdleReading {
    std::vector<double> cpuMs, runMs, wakeUps;
};

// A window of this process, made the active one so that the program's window is not.
class OtherWindow {
public:
    OtherWindow() {
        wnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~OtherWindow() {
        if (wnd_) DestroyWindow(wnd_);
        Pump(0);
    }
    bool Activate() {
        if (!wnd_) return false;
        SetForegroundWindow(wnd_);
        SetActiveWindow(wnd_);
        Pump(1000);
        return GetForegroundWindow() == wnd_;
    }
    // Handles this thread's messages for `ms` milliseconds.
    void Pump(DWORD ms) {
        const double end = NowMs() + ms;
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            const double left = end - NowMs();
            if (left <= 0) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
        } while (NowMs() < end);
    }

private:
    HWND wnd_ = nullptr;
};

// CPU time and wake-ups of `child` over `seconds` in which nothing is done to it. False
// when the program ended meanwhile.
bool MeasureIdle(const Child& child, const std::optional<std::wstring>& host, int seconds, IdleReading& into,
                 bool& procAvailable, OtherWindow* pump = nullptr) {
    const auto before = host ? ReadSchedStat(*host) : std::nullopt;
    const double cpuBefore = child.CpuMs();
    if (pump)
        pump->Pump(static_cast<DWORD>(seconds) * 1000);
    else
        Sleep(static_cast<DWORD>(seconds) * 1000);
    const double cpuAfter = child.CpuMs();
    const auto after = host ? ReadSchedStat(*host) : std::nullopt;
    if (WaitForSingleObject(child.Process(), 0) != WAIT_TIMEOUT) return false;
    into.cpuMs.push_back(cpuAfter - cpuBefore);
    if (before && after) {
        into.runMs.push_back(after->runMs - before->runMs);
        into.wakeUps.push_back(static_cast<double>(after->slices - before->slices));
    } else {
        procAvailable = false;
    }
    return true;
}

void IdleAndMemory(const Options& o) {
    Heading("Idle and memory: a started program left alone (after 1 s of settling)");
    struct Reading {
        IdleReading active, inactive;
        std::vector<double> privateKb, workingSetKb, windows, anonKb, rssKb;
        std::optional<DWORD> gdi, user;
        DWORD guiError = 0;
        bool procAvailable = true;
    } readings[2];
    const Program* programs[2] = {&o.ours, &o.base};
    for (int run = 0; run < o.idleRuns; ++run) {
        for (int which = 0; which < 2; ++which) {
            Reading& r = readings[which];
            const auto earlier = HostProcesses(programs[which]->path);
            Child child;
            if (!child.Start(programs[which]->path) || !child.WaitForEdt1(30000)) {
                Fail(Label(*programs[which]) + ": did not come up");
                return;
            }
            Sleep(1000);

            PROCESS_MEMORY_COUNTERS_EX pmc{};
            pmc.cb = sizeof pmc;
            if (GetProcessMemoryInfo(child.Process(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc) &&
                pmc.PrivateUsage) {
                r.privateKb.push_back(static_cast<double>(pmc.PrivateUsage) / 1024.0);
                r.workingSetKb.push_back(static_cast<double>(pmc.WorkingSetSize) / 1024.0);
            }
            SetLastError(0);
            const DWORD gdi = GetGuiResources(child.Process(), GR_GDIOBJECTS);
            const DWORD gdiError = GetLastError();
            SetLastError(0);
            const DWORD user = GetGuiResources(child.Process(), GR_USEROBJECTS);
            const DWORD userError = GetLastError();
            if (gdi && !gdiError) r.gdi = gdi;
            if (user && !userError) r.user = user;
            r.guiError = gdiError ? gdiError : userError;
            // What can be counted from outside instead: the process's windows.
            struct Count { DWORD pid; int n; } count{child.Pid(), 0};
            EnumWindows([](HWND wnd, LPARAM p) -> BOOL {
                auto* c = reinterpret_cast<Count*>(p);
                DWORD pid = 0;
                GetWindowThreadProcessId(wnd, &pid);
                if (pid != c->pid) return TRUE;
                ++c->n;
                EnumChildWindows(wnd, [](HWND, LPARAM q) -> BOOL { ++reinterpret_cast<Count*>(q)->n; return TRUE; }, p);
                return TRUE;
            }, reinterpret_cast<LPARAM>(&count));
            r.windows.push_back(count.n);

            const auto host = child.HostProcess(earlier);
            if (const auto m = host ? ReadHostMemory(*host) : std::nullopt) {
                r.anonKb.push_back(m->anonKb);
                r.rssKb.push_back(m->rssKb);
            }
            // Active, with the focus in edt1: the edit box's caret blinks.
            if (!MeasureIdle(child, host, o.idleSeconds, r.active, r.procAvailable)) {
                Fail(Label(*programs[which]) + ": ended while idle");
                return;
            }
            // Inactive: another window (ours) is the active one, so no caret, nothing to do.
            {
                OtherWindow other;
                GUITHREADINFO gi{};
                gi.cbSize = sizeof gi;
                if (!other.Activate() || !GetGUIThreadInfo(child.MainThreadId(), &gi) || gi.hwndActive) {
                    Fail(Label(*programs[which]) + ": its window could not be made inactive");
                    return;
                }
                if (!MeasureIdle(child, host, o.idleSeconds, r.inactive, r.procAvailable, &other)) {
                    Fail(Label(*programs[which]) + ": ended while idle");
                    return;
                }
            }
            if (!CloseCleanly(child, *programs[which])) return;
        }
    }
    const Reading& ours = readings[0];
    const Reading& base = readings[1];
    for (int state = 0; state < 2; ++state) {
        const IdleReading& a = state == 0 ? ours.active : ours.inactive;
        const IdleReading& b = state == 0 ? base.active : base.inactive;
        std::printf("  %s, %d s:\n", state == 0 ? "window active, focus in edt1 (its caret blinks)"
                                               : "window inactive (another window is active)",
                    o.idleSeconds);
        std::printf("    CPU, GetProcessTimes (ms):      ForceFocus %s; baseline %s\n", List(a.cpuMs).c_str(),
                    List(b.cpuMs).c_str());
        std::printf("  %-34s ForceFocus %9.1f ms   baseline %9.1f ms   goal < 10 ms: %s\n", "  idle CPU, median",
                    Median(a.cpuMs), Median(b.cpuMs), Median(a.cpuMs) < 10 ? "met" : "MISSED");
        if (ours.procAvailable && base.procAvailable) {
            std::printf("    run time on a CPU (ms, host): ForceFocus %s; baseline %s\n", List(a.runMs, "%.2f").c_str(),
                        List(b.runMs, "%.2f").c_str());
            // The host counts CPU time in nanoseconds; Wine's GetProcessTimes in 10 ms ticks.
            std::printf("  %-34s ForceFocus %9.2f ms   baseline %9.2f ms   goal < 10 ms: %s\n",
                        "  run time (host), median", Median(a.runMs), Median(b.runMs),
                        Median(a.runMs) < 10 ? "met" : "MISSED");
            std::printf("    wake-ups (host):              ForceFocus %s; baseline %s\n", List(a.wakeUps, "%.0f").c_str(),
                        List(b.wakeUps, "%.0f").c_str());
            std::printf("  %-34s ForceFocus %9.0f      baseline %9.0f\n", "  wake-ups, median", Median(a.wakeUps),
                        Median(b.wakeUps));
        }
    }
    if (!ours.procAvailable || !base.procAvailable)
        std::printf("  wake-ups: not available (no host /proc reachable through Z:)\n");
    else
        std::printf("  (host figures: /proc/<pid>/task/*/schedstat, the times each thread got a CPU)\n");

    Heading("Memory after start");
    if (!ours.privateKb.empty() && !base.privateKb.empty()) {
        std::printf("  %-34s ForceFocus %9.0f KiB  baseline %9.0f KiB  ratio %.2f\n", "private bytes, median",
                    Median(ours.privateKb), Median(base.privateKb), Median(ours.privateKb) / Median(base.privateKb));
        std::printf("  %-34s ForceFocus %9.0f KiB  baseline %9.0f KiB\n", "working set, median",
                    Median(ours.workingSetKb), Median(base.workingSetKb));
    } else {
        std::printf("  private bytes: not available under Wine (GetProcessMemoryInfo gives PrivateUsage 0 for\n"
                    "                 another process)\n");
    }
    if (!ours.anonKb.empty() && !base.anonKb.empty()) {
        std::printf("  %-34s ForceFocus %9.0f KiB  baseline %9.0f KiB  ratio %.2f\n",
                    "private resident (host RssAnon)", Median(ours.anonKb), Median(base.anonKb),
                    Median(ours.anonKb) / Median(base.anonKb));
        std::printf("  %-34s ForceFocus %9.0f KiB  baseline %9.0f KiB  ratio %.2f\n", "resident (host VmRSS)",
                    Median(ours.rssKb), Median(base.rssKb), Median(ours.rssKb) / Median(base.rssKb));
    }
    if (ours.gdi && ours.user && base.gdi && base.user) {
        std::printf("  %-34s ForceFocus %5lu GDI %5lu USER   baseline %5lu GDI %5lu USER\n", "GetGuiResources",
                    static_cast<unsigned long>(*ours.gdi), static_cast<unsigned long>(*ours.user),
                    static_cast<unsigned long>(*base.gdi), static_cast<unsigned long>(*base.user));
    } else {
        std::printf("  GetGuiResources: not available under Wine (returns 0, last error %lu)\n",
                    static_cast<unsigned long>(ours.guiError));
    }
    std::printf("  %-34s ForceFocus %9.0f      baseline %9.0f\n", "windows of the process", Median(ours.windows),
                Median(base.windows));
}

void Sizes(const Options& o) {
    Heading("Size of the programs");
    for (const Program* p : {&o.ours, &o.base}) {
        const auto size = FileSize(p->path);
        if (size)
            std::printf("  %-16s %9llu bytes (%.0f KiB)\n", Label(*p).c_str(), *size, static_cast<double>(*size) / 1024);
        else
            Fail("no file " + Narrow(p->path));
    }
}

// ---- in-process figures -------------------------------------------------------------

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void PumpBaseline(HWND dialog) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!dialog || !IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// Turns the given loop until `done` holds or `timeoutMs` pass.
bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, DWORD timeoutMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
        pump();
        if (done()) return true;
        if (NowMs() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpOurs() { ff::Application->ProcessMessages(); }

// A Form2 as the program makes it: the main window, from its stored description.
TForm2* MakeForm2() {
    ff::Application->CreateForm(Form2);
    return Form2;
}

void FreeForm2() {
    ff::Free(Form2);
    Form2 = nullptr;
}

// Messages sent to the thread's windows while `action` runs (a call-window-procedure hook).
thread_local long g_sent = 0;
LRESULT CALLBACK CountSent(int code, WPARAM w, LPARAM l) {
    if (code >= 0) ++g_sent;
    return CallNextHookEx(nullptr, code, w, l);
}
long CountSentMessages(const std::function<void()>& action) {
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountSent, nullptr, GetCurrentThreadId());
    g_sent = 0;
    action();
    const long n = g_sent;
    if (hook) UnhookWindowsHookEx(hook);
    return hook ? n : -1;
}

// The framework's window and the baseline's must be the same window for the figures to
// mean anything: compare what both made, and say where they differ.
void CompareWindows() {
    Heading("Same window? (framework's Form2 against the baseline's, both built in this process)");
    TForm2* form = MakeForm2();
    form->CreateAllHandles();
    baseline::Window b;
    if (!baseline::Create(Instance(), b, false)) {
        Fail("the baseline window could not be created");
        FreeForm2();
        return;
    }
    int differences = 0;
    auto rectIn = [](HWND wnd) {
        RECT r;
        GetWindowRect(wnd, &r);
        MapWindowPoints(nullptr, GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT fc, bc;
    GetClientRect(form->Handle(), &fc);
    GetClientRect(b.form, &bc);
    if (fc.right != bc.right || fc.bottom != bc.bottom) {
        std::printf("  client area: %ldx%ld against %ldx%ld\n", fc.right, fc.bottom, bc.right, bc.bottom);
        ++differences;
    }
    const struct { const char* name; ff::TWinControl* ours; HWND base; } pairs[] = {
        {"edt1", form->edt1, b.edt1}, {"ck1", form->ck1, b.ck1}, {"edt2", form->edt2, b.edt2},
        {"txt1", form->txt1, b.txt1}, {"txt2", form->txt2, b.txt2}};
    for (const auto& p : pairs) {
        HWND ours = p.ours->Handle();
        const RECT a = rectIn(ours), c = rectIn(p.base);
        if (!EqualRect(&a, &c)) {
            std::printf("  %s: bounds (%ld,%ld,%ld,%ld) against (%ld,%ld,%ld,%ld)%s\n", p.name, a.left, a.top,
                        a.right - a.left, a.bottom - a.top, c.left, c.top, c.right - c.left, c.bottom - c.top,
                        p.base == b.ck1 ? " (the check box fits its size to its caption)" : "");
            ++differences;
        }
        wchar_t ta[512] = {}, tb[512] = {};
        GetWindowTextW(ours, ta, 512);
        GetWindowTextW(p.base, tb, 512);
        if (wcscmp(ta, tb) != 0) {
            std::printf("  %s: texts differ\n", p.name);
            ++differences;
        }
        const DWORD sa = static_cast<DWORD>(GetWindowLongPtrW(ours, GWL_STYLE));
        const DWORD sb = static_cast<DWORD>(GetWindowLongPtrW(p.base, GWL_STYLE));
        const DWORD xa = static_cast<DWORD>(GetWindowLongPtrW(ours, GWL_EXSTYLE));
        const DWORD xb = static_cast<DWORD>(GetWindowLongPtrW(p.base, GWL_EXSTYLE));
        if (sa != sb || xa != xb) {
            std::printf("  %s: styles %08lx/%08lx against %08lx/%08lx%s\n", p.name, static_cast<unsigned long>(sa),
                        static_cast<unsigned long>(xa), static_cast<unsigned long>(sb), static_cast<unsigned long>(xb),
                        p.base == b.ck1 ? " (the framework's box keeps its state itself: BS_3STATE)" : "");
            ++differences;
        }
    }
    std::printf("  %d difference(s)\n", differences);
    baseline::Destroy(b);
    FreeForm2();
    PumpOurs();
}

void Construction(const Options& o) {
    Heading("Construction: build and free the window with all its control windows, in process");
    auto ours = [] {
        MakeForm2()->CreateAllHandles();
        FreeForm2();
    };
    // The same window made directly; the second variant also gives it the application's
    // icon the way the framework gives it to its window, to show what the icon costs.
    bool baseOk = true;
    auto baseWith = [&baseOk](HICON icon) {
        baseline::Window w;
        baseOk = baseline::Create(Instance(), w, false, icon) && baseOk;
        baseline::Destroy(w);
    };
    const HICON icon = ff::Application->Icon();
    const std::function<void()> sides[3] = {ours, [&] { baseWith(nullptr); }, [&] { baseWith(icon); }};
    try {
        for (int i = 0; i < 20; ++i)
            for (const auto& side : sides) side();
        PumpOurs();
        std::vector<double> t[3];
        for (int s = 0; s < o.constructionSamples; ++s) {
            for (int which = 0; which < 3; ++which) {
                const double start = NowMs();
                for (int i = 0; i < o.constructionIterations; ++i) sides[which]();
                t[which].push_back((NowMs() - start) / o.constructionIterations);
                PumpOurs();
            }
        }
        if (!baseOk) {
            Fail("the baseline window could not be created");
            return;
        }
        std::printf("  %d samples of %d windows, ms per window:\n", o.constructionSamples, o.constructionIterations);
        std::printf("    ForceFocus          %s\n", List(t[0], "%.3f").c_str());
        std::printf("    baseline            %s\n", List(t[1], "%.3f").c_str());
        std::printf("    baseline with icon  %s\n", List(t[2], "%.3f").c_str());
        RatioLine("construction, median", "ms", Median(t[0]), Median(t[1]), 2.0);
        std::printf("  %-34s ForceFocus %9.3f ms   baseline %9.3f ms   ratio %.2f (the icon alone: %.3f ms)\n",
                    "  against the baseline with icon", Median(t[0]), Median(t[2]), Median(t[0]) / Median(t[2]),
                    Median(t[2]) - Median(t[1]));
        const long sentOurs = CountSentMessages(sides[0]);
        const long sentBase = CountSentMessages(sides[1]);
        PumpOurs();
        std::printf("  messages sent to the windows per construction: ForceFocus %ld, baseline %ld\n", sentOurs,
                    sentBase);
    } catch (const ff::Exception& e) {
        Fail("the framework failed: " + Narrow(e.Message()));
    }
}

void Navigation(const Options& o) {
    Heading("Navigation: TAB posted to the focus window, handled by the loop");
    const LPARAM down = 0x000F0001, up = static_cast<LPARAM>(0xC00F0001u);
    auto post = [&](HWND focus) {
        PostMessageW(focus, WM_KEYDOWN, VK_TAB, down);
        PostMessageW(focus, WM_KEYUP, VK_TAB, up);
    };
    std::vector<double> t[2];
    long sent[2] = {-1, -1};
    try {
        for (int s = 0; s < o.navigationSamples; ++s) {
            // Ours: the application's loop with its key intake.
            {
                TForm2* form = MakeForm2();
                form->Show();
                if (!PumpUntil(PumpOurs, [form] { return form->Active() && GetFocus() == form->edt1->Handle(); },
                               5000)) {
                    Fail("Form2 did not come up with the focus in edt1");
                    FreeForm2();
                    return;
                }
                std::map<HWND, int> seen;
                const double start = NowMs();
                for (int i = 0; i < o.tabs; ++i) {
                    HWND focus = GetFocus();
                    post(focus);
                    PumpOurs();
                    ++seen[GetFocus()];
                }
                t[0].push_back(NowMs() - start);
                if (s == 0) {
                    const HWND e1 = form->edt1->Handle(), c1 = form->ck1->Handle(), e2 = form->edt2->Handle();
                    std::printf("  ForceFocus: focus after each TAB: edt1 %d, ck1 %d, edt2 %d, elsewhere %d\n",
                                seen[e1], seen[c1], seen[e2], o.tabs - seen[e1] - seen[c1] - seen[e2]);
                    // With ck1 checked a TAB from edt1 ends in edt2, and one from edt2 in edt1.
                    if (seen[c1] != 0 || seen[e1] + seen[e2] != o.tabs || std::abs(seen[e1] - seen[e2]) > 1)
                        Fail("ForceFocus's focus did not alternate between edt1 and edt2");
                    sent[0] = CountSentMessages([&] {
                        for (int i = 0; i < 300; ++i) {
                            post(GetFocus());
                            PumpOurs();
                        }
                    });
                }
                FreeForm2();
                PumpOurs();
            }
            // The baseline: the dialog manager.
            {
                baseline::Window w;
                if (!baseline::Create(Instance(), w, false)) {
                    Fail("the baseline window could not be created");
                    return;
                }
                ShowWindow(w.form, SW_SHOWNORMAL);
                SetForegroundWindow(w.form);
                if (!PumpUntil([&] { PumpBaseline(w.form); }, [&] { return GetFocus() == w.edt1; }, 5000)) {
                    Fail("the baseline window did not come up with the focus in edt1");
                    baseline::Destroy(w);
                    return;
                }
                std::map<HWND, int> seen;
                const double start = NowMs();
                for (int i = 0; i < o.tabs; ++i) {
                    HWND focus = GetFocus();
                    post(focus);
                    PumpBaseline(w.form);
                    ++seen[GetFocus()];
                }
                t[1].push_back(NowMs() - start);
                if (s == 0) {
                    std::printf("  baseline:   focus after each TAB: edt1 %d, ck1 %d, edt2 %d, elsewhere %d\n",
                                seen[w.edt1], seen[w.ck1], seen[w.edt2],
                                o.tabs - seen[w.edt1] - seen[w.ck1] - seen[w.edt2]);
                    if (seen[w.edt1] + seen[w.ck1] + seen[w.edt2] != o.tabs || seen[w.ck1] < o.tabs / 3)
                        Fail("the baseline's focus did not cycle through edt1, ck1 and edt2");
                    sent[1] = CountSentMessages([&] {
                        for (int i = 0; i < 300; ++i) {
                            post(GetFocus());
                            PumpBaseline(w.form);
                        }
                    });
                }
                baseline::Destroy(w);
                PumpOurs();
            }
        }
    } catch (const ff::Exception& e) {
        Fail("the framework failed: " + Narrow(e.Message()));
        return;
    }
    std::printf("  %d samples of %d TABs, ms per sample:\n    ForceFocus %s\n    baseline   %s\n",
                o.navigationSamples, o.tabs, List(t[0]).c_str(), List(t[1]).c_str());
    RatioLine("navigation, median per 10,000 TABs", "ms", Median(t[0]) * 10000.0 / o.tabs,
              Median(t[1]) * 10000.0 / o.tabs, 1.5);
    // A TAB from edt1 moves the framework's focus twice (on to ck1, which passes it on
    // to edt2), so its 10,000 TABs are 15,000 focus changes against the baseline's 10,000.
    std::printf("  per focus change (ForceFocus 1.5 per TAB, baseline 1): ForceFocus %.1f us, baseline %.1f us, "
                "ratio %.2f\n",
                Median(t[0]) * 1000.0 / (o.tabs * 1.5), Median(t[1]) * 1000.0 / o.tabs,
                (Median(t[0]) / 1.5) / Median(t[1]));
    std::printf("  messages sent to the windows per TAB: ForceFocus %.1f, baseline %.1f\n", sent[0] / 300.0,
                sent[1] / 300.0);
}

// ---- main -----------------------------------------------------------------------------

bool ParseInt(const std::wstring& arg, const wchar_t* name, int& value) {
    const std::wstring prefix = std::wstring(L"--") + name + L"=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = std::max(1, _wtoi(arg.c_str() + prefix.size()));
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options o;
    const std::wstring own = OwnFolder();
    o.ours.path = own + L"\\..\\ForceFocus.exe";
    o.base.path = own + L"\\baseline.exe";
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg.rfind(L"--forcefocus=", 0) == 0) {
            o.ours.path = ToWindowsPath(arg.substr(13));
        } else if (arg.rfind(L"--baseline=", 0) == 0) {
            o.base.path = ToWindowsPath(arg.substr(11));
        } else if (arg.rfind(L"--only=", 0) == 0) {
            std::string list = Narrow(arg.substr(7));
            for (size_t at = 0; at <= list.size();) {
                size_t end = list.find(',', at);
                if (end == std::string::npos) end = list.size();
                if (end > at) o.only.insert(list.substr(at, end - at));
                at = end + 1;
            }
        } else if (arg == L"--quick") {
            o.pairs = 3;
            o.constructionSamples = 3;
            o.constructionIterations = 50;
            o.navigationSamples = 2;
            o.tabs = 1000;
            o.idleRuns = 1;
            o.idleSeconds = 3;
        } else if (ParseInt(arg, L"pairs", o.pairs) || ParseInt(arg, L"idle-seconds", o.idleSeconds) ||
                   ParseInt(arg, L"idle-runs", o.idleRuns) || ParseInt(arg, L"samples", o.constructionSamples) ||
                   ParseInt(arg, L"iterations", o.constructionIterations) ||
                   ParseInt(arg, L"nav-samples", o.navigationSamples) || ParseInt(arg, L"tabs", o.tabs)) {
        } else {
            std::fprintf(stderr, "bench: unknown argument %s\n", Narrow(arg).c_str());
            return 2;
        }
    }
    for (const Program* p : {&o.ours, &o.base})
        if (!FileExists(p->path)) {
            std::fprintf(stderr, "bench: no program at %s\n", Narrow(p->path).c_str());
            return 2;
        }
    std::printf("ForceFocus: %s\nbaseline:   %s\n", Narrow(o.ours.path).c_str(), Narrow(o.base.path).c_str());

    if (o.Wants("startup")) StartUp(o);
    if (o.Wants("idle")) IdleAndMemory(o);
    Sizes(o);

    if (o.Wants("construction") || o.Wants("navigation")) {
        try {
            ff::Application = new ff::TApplication();
            ff::Application->Initialize();
            ff::Application->SetMainFormOnTaskBar(true);
        } catch (const ff::Exception& e) {
            Fail("the application object could not be made: " + Narrow(e.Message()));
            return 1;
        }
        try {
            CompareWindows();
        } catch (const ff::Exception& e) {
            Fail("the framework failed: " + Narrow(e.Message()));
        }
        if (o.Wants("construction")) Construction(o);
        if (o.Wants("navigation")) Navigation(o);
        delete ff::Application;
    }
    std::printf("\n%s\n", g_failed ? "bench: some measurements FAILED" : "bench: done");
    return g_failed ? 1 : 0;
}
