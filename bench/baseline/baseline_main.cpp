// baseline.exe: the window of ForceFocus made directly with the system's calls, navigated
// by the dialog manager. The benchmarks start it beside ForceFocus.exe.
#include <windows.h>

#include "bench/baseline/baseline_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    baseline::Window window;
    if (!baseline::Create(instance, window, true)) return 1;
    ShowWindow(window.form, show);

    MSG msg{};
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) break;
        if (!IsDialogMessageW(window.form, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    baseline::Destroy(window);
    return got == -1 ? 1 : static_cast<int>(msg.wParam);
}
