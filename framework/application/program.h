// Process start and end around the program's own steps.
#pragma once

#include <windows.h>

namespace ff {

// Creates the application object, runs `body` (the program's own steps), reports a failure
// that escapes it in the last-chance box, then runs the end-of-run clean-up and the
// units' ends and exits the process: 0 on an orderly end, 1 after a failure.
[[noreturn]] void RunProgram(void (*body)());

// Ends the process now through the same clean-up; the end of the Windows session takes
// this path without returning to the loop (RunProgram sets SessionEndProc to it).
[[noreturn]] void FinishProgram(int exitCode);

}  // namespace ff
