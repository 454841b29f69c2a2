// The in-process side of the benchmark: both windows built in bench.exe itself, each
// turned by its own loop (the framework's, or the dialog manager's for the baseline).
#pragma once

#include <windows.h>

#include <functional>

#include "bench/baseline/baseline_window.h"

class TForm2;

namespace bench {

// Milliseconds from the performance counter.
double NowMs();
HINSTANCE Instance();

// One turn of each side's loop: everything now waiting is handled.
void PumpOurs();
void PumpBaseline(HWND dialog);
// Turns the given loop until `done` holds or `timeoutMs` pass.
bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, DWORD timeoutMs);

// A Form2 as the program makes it: the main window, from its stored description.
TForm2* MakeForm2();
void FreeForm2();
// Each side's window made, shown and active with the focus in edt1, as a user finds it;
// null or false (a failed measurement, the window freed again) when it does not come up.
TForm2* ShowForm2();
bool ShowBaseline(baseline::Window& window);
// A TAB posted to `focus`, down and up, as the keyboard would queue it.
void PostTab(HWND focus);

// Messages sent to the thread's windows while `action` runs (a call-window-procedure
// hook); -1 when the hook could not be set.
long CountSentMessages(const std::function<void()>& action);

}  // namespace bench
