// Finding and reading the windows of another process, as any process can.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness::drive {

std::wstring ClassOf(HWND wnd);
// WM_GETTEXT, which crosses process boundaries (GetWindowText does not ask a window of
// another process); empty when the window does not answer within two seconds.
std::wstring TextOf(HWND wnd);

// The top-level windows of process `pid`, or of its thread `threadId` alone when that is
// not 0, in the system's order.
std::vector<HWND> TopLevelWindows(DWORD pid, DWORD threadId = 0);
// Every window under `parent`, at any depth, in the system's order.
std::vector<HWND> Descendants(HWND parent);
// The same windows as TopLevelWindows, each followed by all its descendants: every window
// the process (or thread) owns, as far as any process can see them.
std::vector<HWND> AllWindowsOf(DWORD pid, DWORD threadId = 0);

// The top-level windows of process `pid`; a null class or caption matches any.
std::vector<HWND> TopLevelWindowsOf(DWORD pid, const wchar_t* windowClass, const wchar_t* caption, bool visibleOnly);
// The children whose parent is `parent` itself, in the system's order.
std::vector<HWND> DirectChildren(HWND parent);
// The origin of a child window in its parent's client area.
POINT OriginInParent(HWND child);

}  // namespace harness::drive
