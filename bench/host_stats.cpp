#include "bench/host_stats.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/base/win32_handles.h"
#include "harness/drive/host_paths.h"

namespace bench {

using harness::drive::Narrow;

namespace {

// The whole content of a small file (procfs files report no size, so read to the end).
std::optional<std::string> ReadSmallFile(const std::wstring& path) {
    const ff::UniqueKernelHandle file =
        ff::OwnKernelHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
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

}  // namespace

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
    const std::string prefix =
        GetEnvironmentVariableW(L"WINEPREFIX", prefixW, MAX_PATH) ? "WINEPREFIX=" + Narrow(prefixW) : std::string();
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
        if (std::sscanf(line.c_str(), "RssAnon: %lf", &kb) == 1) {
            m.anonKb = kb;
            anon = true;
        }
        if (std::sscanf(line.c_str(), "VmRSS: %lf", &kb) == 1) {
            m.rssKb = kb;
            rss = true;
        }
        at = end + 1;
    }
    if (!anon || !rss) return std::nullopt;
    return m;
}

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

std::optional<std::wstring> NewHostProcess(const std::wstring& windowsPath, const std::set<std::wstring>& before) {
    std::optional<std::wstring> found;
    for (const std::wstring& p : HostProcesses(windowsPath)) {
        if (before.count(p)) continue;
        if (found) return std::nullopt;  // two new ones: cannot tell which
        found = p;
    }
    return found;
}

}  // namespace bench
