#include "window_census.h"

#include <algorithm>

#include "framework/application.h"
#include "input.h"
#include "resource_meter.h"
#include "window_search.h"

namespace fftest {

Census TakeCensus() {
    SettleInput();
    Census c;
    c.windows = ffdrive::AllWindowsOf(GetCurrentProcessId(), GetCurrentThreadId());
    std::sort(c.windows.begin(), c.windows.end());
    c.gdi = GdiObjectCount();
    WalkApplicationList();
    return c;
}

void WalkApplicationList() { static_cast<void>(ff::Application->FindComponent(L"not a name")); }

}  // namespace fftest
