// Linked into the window test executables that have the page heap: the resource meter
// counts the page heap's live blocks with the process's heaps, so a leak of the framework's
// memory still shows.
#include "tests/page_heap/page_heap.h"
#include "tests/support/resource_meter.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    tests::SetOutsideHeapBytes(
        []() -> long long { return static_cast<long long>(tests::page_heap::PageHeap::Instance().Stats().liveBytes); });
    return true;
}();
}  // namespace
