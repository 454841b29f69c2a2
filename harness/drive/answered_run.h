// A started program run to its end from outside, as a test of its failures drives it: each
// box it shows is read and answered with OK, and its window, once up with no box shown and
// the program idle, is sent WM_CLOSE.
#pragma once

#include <windows.h>

#include <vector>

#include "harness/drive/driven_program.h"
#include "harness/drive/message_box.h"

namespace harness::drive {

struct AnsweredRun {
    bool shown = false;  // the window came up and was sent WM_CLOSE
    bool hung = false;   // still running when the time was up
    DWORD exitCode = 0;
    std::vector<Box> boxes;  // every box shown, in order
};

// Runs `program` to its end within `timeoutMs`; its window is the visible top-level window
// of class `formClass`.
AnsweredRun RunAnsweringBoxes(Program& program, const wchar_t* formClass, DWORD timeoutMs);

}  // namespace harness::drive
