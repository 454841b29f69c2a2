// Linked into the window test executables that have the page heap: the resource meter
// counts the page heap's live blocks with the process's heaps, so a leak of the framework's
// memory still shows.
#include "page_heap.h"
#include "resource_meter.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    fftest::SetOutsideHeapBytes(
        []() -> long long { return static_cast<long long>(ffheap::PageHeap::Instance().Stats().liveBytes); });
    return true;
}();
}  // namespace
