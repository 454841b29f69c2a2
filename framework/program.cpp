#include "framework/program.h"

#include <objbase.h>

#include "framework/application.h"
#include "framework/last_chance_report.h"

namespace ff {

namespace {

bool g_comInitialized = false;

// The platform's COM support: the main thread joins a single-threaded apartment.
void InitializeCom() { g_comInitialized = SUCCEEDED(CoInitialize(nullptr)); }

}  // namespace

void RunProgram(void (*body)()) {
    int exitCode = 0;
    try {
        Application = new TApplication();
        InitProc = &InitializeCom;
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
    // The units end in the reverse order of their start: COM, then the application object.
    if (g_comInitialized) {
        CoUninitialize();
        g_comInitialized = false;
    }
    delete Application;
    Application = nullptr;
    ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace ff
