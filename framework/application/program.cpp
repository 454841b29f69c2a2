#include "framework/application/program.h"

#include "framework/application/application.h"
#include "framework/base/last_chance_report.h"

namespace ff {

void RunProgram(void (*body)()) {
    int exitCode = 0;
    try {
        Application = new TApplication();
        SessionEndProc = [] { FinishProgram(0); };
        body();
    } catch (...) {
        ShowLastChanceReport();
        exitCode = 1;
    }
    FinishProgram(exitCode);
}

void FinishProgram(int exitCode) {
    try {
        if (Application && Application->CleanupRegistered()) Application->DoneApplication();
    } catch (...) {
        ShowLastChanceReport();
        exitCode = 1;
    }
    // The units end in the reverse order of their start: the application object is the
    // last. Neither COM nor OLE is started: no part of the framework uses either (its
    // controls are the system's own edit, button and static windows, with no drag and
    // drop, clipboard formats or embedded objects of its own).
    delete Application;
    Application = nullptr;
    ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace ff
