// What a read leaves in the process that the test can count exactly: the thread's windows
// and the GDI objects.
#pragma once

#include <windows.h>

#include <vector>

namespace tests {

struct Census {
    std::vector<HWND> windows;  // the thread's windows, top-level and children, sorted
    long gdi = 0;
};

// Handles everything waiting in the queue first, and walks the application's list of what
// it owns (WalkApplicationList).
Census TakeCensus();

// Reads the name of every component the application object lists, by its own lookup of a
// name that no description can give. A freed component still listed faults there in the
// page heap (linked into every window test executable), which ends the run with a report of
// the place: the application must never list a component that is gone. Built, a form is
// found by its name (FindComponent) until it is freed.
void WalkApplicationList();

}  // namespace tests
