#include "window_census.h"

#include <algorithm>

#include "framework/application.h"
#include "quick_input.h"
#include "resource_meter.h"

namespace fftest {

namespace {
BOOL CALLBACK CollectChild(HWND wnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
    return TRUE;
}
BOOL CALLBACK CollectTopLevel(HWND wnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
    EnumChildWindows(wnd, &CollectChild, list);
    return TRUE;
}
}  // namespace

Census TakeCensus() {
    DrainQueue();
    Census c;
    EnumThreadWindows(GetCurrentThreadId(), &CollectTopLevel, reinterpret_cast<LPARAM>(&c.windows));
    std::sort(c.windows.begin(), c.windows.end());
    c.gdi = GdiObjectCount();
    c.components = ff::Application->ComponentCount();
    return c;
}

}  // namespace fftest
