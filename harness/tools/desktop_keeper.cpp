// Wine starts its desktop process (explorer.exe /desktop) for the first window of a
// session and ends it about a second after the last windowed program exits. Each GUI test
// would pay for that start, and ctest would wait out that second, because the desktop
// process inherited the test's output. This program's hidden window lives as long as the
// wineserver and keeps one desktop process up; scripts/common.sh starts it with its output
// in a log of ours.
#include <windows.h>

#include <cstdio>

int wmain() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FFDesktopKeeper";
    if (!RegisterClassW(&wc)) return 1;
    // Never shown: it only holds the desktop open. It pumps messages, so that broadcasts to
    // all top-level windows are not held up by it. The system destroys it at exit.
    if (!CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance,
                         nullptr))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    return 0;
}
