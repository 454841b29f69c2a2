// The figures of bench.exe, one source file each. Each prints its heading, its rows and
// its ratios against the baseline, and records a measurement it could not take (report.h).
#pragma once

#include "bench/options.h"

namespace bench {

// Started as processes, watched from outside.
void StartUp(const Options& o);        // startup_figure.cpp
void IdleAndMemory(const Options& o);  // idle_figure.cpp
void Sizes(const Options& o);          // size_figure.cpp

// Built in this process; they need the application object.
void CompareWindows();                // same_window_check.cpp
void Construction(const Options& o);  // construction_figure.cpp
void Navigation(const Options& o);    // navigation_figure.cpp
// The phases of the others between marks in the wineserver's trace, for counting its
// requests; starts both programs too.
void RequestPhases(const Options& o);  // request_phases.cpp

}  // namespace bench
