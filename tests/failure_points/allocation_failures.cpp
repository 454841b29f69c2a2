/*
 * Turns an allocation into a pass of the allocation point and answers the page heap with a
 * verdict: refuse, serve, or serve marked. Live reads the totals of the marked blocks back from
 * the same heap.
 */
#include "tests/failure_points/allocation_failures.h"

#include "tests/failure_points/first_static.h"
#include "tests/failure_points/system_call_failures.h"
#include "tests/page_heap/page_heap.h"

namespace tests::failure_points {

namespace {

tests::page_heap::AllocationVerdict Decide() noexcept {
    // Pass returns false while the points are paused, so such an allocation is not refused and
    // gets the unmarked verdict.
    if (FailurePoints::Pass(SystemCallFailures::AllocationPoint())) return tests::page_heap::AllocationVerdict::Refuse;
    return FailurePoints::Paused() ? tests::page_heap::AllocationVerdict::Serve
                                   : tests::page_heap::AllocationVerdict::ServeMarked;
}

// Before every other static object of the executable: their blocks count in the share too.
struct InstallHook {
    InstallHook() { tests::page_heap::PageHeap::Instance().SetAllocationHook(&Decide); }
};
FF_FIRST_STATIC InstallHook g_installHook;

}  // namespace

HeapShare AllocationFailures::Live() {
    const tests::page_heap::PageHeapStats stats = tests::page_heap::PageHeap::Instance().Stats();
    return {static_cast<long long>(stats.markedBlocks), static_cast<long long>(stats.markedBytes)};
}

}  // namespace tests::failure_points
