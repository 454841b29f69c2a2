// A message box of another process: a top-level "#32770" window, read as a user reads it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness::drive {

struct Box {
    HWND wnd = nullptr;
    std::wstring text;  // the static control 0xFFFF
    std::wstring caption;
    HWND owner = nullptr;
    std::vector<int> buttonIds;
    bool enabled = false;
};

Box ReadBox(HWND box);
// Presses OK the way the button itself does on a click.
void PressOk(HWND box);

}  // namespace harness::drive
