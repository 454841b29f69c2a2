// What a read leaves in the process that the test can count exactly: the thread's windows,
// the GDI objects and the application's components.
#pragma once

#include <windows.h>

#include <vector>

namespace fftest {

struct Census {
    std::vector<HWND> windows;  // the thread's windows, top-level and children, sorted
    long gdi = 0;
    int components = 0;  // owned by the application
};

// Handles everything waiting in the queue first.
Census TakeCensus();

}  // namespace fftest
