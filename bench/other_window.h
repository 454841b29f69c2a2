// A window of bench.exe, made the active one so that the measured program's window is not.
#pragma once

#include <windows.h>

namespace bench {

class OtherWindow {
public:
    OtherWindow();
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    // Makes it the foreground and active window; whether the system agreed.
    bool Activate();
    // Handles this thread's messages for `ms` milliseconds.
    void Pump(DWORD ms);

private:
    HWND wnd_ = nullptr;
};

}  // namespace bench
