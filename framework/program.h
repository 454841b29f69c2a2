// Process start and end around the program's own steps, and the last-chance report of a
// failure that escapes outside the message loop.
#pragma once

#include <windows.h>

namespace ff {

// The start-up hook that TApplication::Initialize runs; the COM support sets it.
extern void (*InitProc)();

// Creates the application object, runs `body` (the program's own steps), reports a failure
// that escapes it in the last-chance box, then runs the end-of-run clean-up and the
// units' ends and exits the process: 0 on an orderly end, 1 after a failure.
[[noreturn]] void RunProgram(void (*body)());

// Ends the process now through the same clean-up; the end of the Windows session takes
// this path without returning to the loop.
[[noreturn]] void FinishProgram(int exitCode);

// Shows the "Application Error" box for the failure now being handled (call it from a
// catch block). Never throws.
void ShowLastChanceReport() noexcept;

}  // namespace ff
