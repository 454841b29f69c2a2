/*
 * Finds windows of any process through the system's enumerations and reads their class, text and
 * place. The callbacks append to a vector passed through LPARAM, and the filtering functions then
 * erase what does not fit from that full list. Each result is a snapshot: a window may be gone by
 * the time the caller uses it.
 */
#include "harness/drive/window_search.h"

#include <algorithm>

namespace harness::drive {

namespace {

struct TopLevelSearch {
    DWORD pid;
    DWORD threadId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND wnd, LPARAM param) {
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    DWORD pid = 0;
    const DWORD threadId = GetWindowThreadProcessId(wnd, &pid);
    // A thread id of 0 accepts all threads of the process.
    if (pid == search->pid && (!search->threadId || threadId == search->threadId)) search->found.push_back(wnd);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND wnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(wnd);
    return TRUE;
}

}  // namespace

std::wstring ClassOf(HWND wnd) {
    wchar_t name[256] = {};
    const int n = GetClassNameW(wnd, name, 256);
    return std::wstring(name, static_cast<size_t>(std::max(n, 0)));
}

std::wstring TextOf(HWND wnd) {
    DWORD_PTR length = 0;
    // Sent as a message because GetWindowText does not fetch the text of a control in another
    // process. The time limit keeps a hung program from blocking the caller; failure reads as
    // empty text.
    if (!SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    // One more than the length, for the terminating null: 5 characters need a buffer of 6.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             2000, &copied))
        return {};
    // The text may have changed between the two messages, so the smaller count wins.
    text.resize(std::min<size_t>(copied, length));
    return text;
}

std::vector<HWND> TopLevelWindows(DWORD pid, DWORD threadId) {
    TopLevelSearch search{pid, threadId, {}};
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> all;
    EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&all));
    return all;
}

std::vector<HWND> AllWindowsOf(DWORD pid, DWORD threadId) {
    std::vector<HWND> all;
    for (HWND top : TopLevelWindows(pid, threadId)) {
        all.push_back(top);
        const std::vector<HWND> below = Descendants(top);
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

std::vector<HWND> TopLevelWindowsOf(DWORD pid, const wchar_t* windowClass, const wchar_t* caption, bool visibleOnly) {
    std::vector<HWND> found = TopLevelWindows(pid);
    std::erase_if(found, [&](HWND wnd) {
        // The caption comes last, since reading it sends messages to the other process; windows
        // already ruled out are not asked.
        return (visibleOnly && !IsWindowVisible(wnd)) || (windowClass && ClassOf(wnd) != windowClass) ||
               (caption && TextOf(wnd) != caption);
    });
    return found;
}

std::vector<HWND> DirectChildren(HWND parent) {
    std::vector<HWND> all = Descendants(parent);
    // EnumChildWindows also reports grandchildren and deeper levels, which are dropped here.
    std::erase_if(all, [parent](HWND w) { return GetParent(w) != parent; });
    return all;
}

POINT OriginInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    POINT p{r.left, r.top};
    // From screen coordinates to the parent's client area, so the result does not depend on where
    // the form stands.
    ScreenToClient(GetParent(child), &p);
    return p;
}

}  // namespace harness::drive
