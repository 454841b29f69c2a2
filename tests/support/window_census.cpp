/*
 * Snapshots the thread's windows and GDI object count once input has settled, so two censuses can
 * be compared.
 */
#include "tests/support/window_census.h"

#include <algorithm>

#include "framework/application/application.h"
#include "harness/drive/window_search.h"
#include "tests/support/input.h"
#include "tests/support/resource_meter.h"

namespace tests {

Census TakeCensus() {
    SettleInput();
    Census c;
    c.windows = harness::drive::AllWindowsOf(GetCurrentProcessId(), GetCurrentThreadId());
    // Sorted, the same windows compare equal whatever order the search found them in.
    std::sort(c.windows.begin(), c.windows.end());
    c.gdi = GdiObjectCount();
    WalkApplicationList();
    return c;
}

// A matching name could end the search early, leaving later components unread.
void WalkApplicationList() { static_cast<void>(ff::Application->FindComponent(L"not a name")); }

}  // namespace tests
