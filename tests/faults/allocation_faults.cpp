#include "allocation_faults.h"

#include "first_static.h"
#include "page_heap.h"
#include "system_call_faults.h"

namespace fffault {

namespace {

ffheap::AllocationVerdict Decide() noexcept {
    if (FaultPoints::Pass(SystemCallFaults::AllocationPoint())) return ffheap::AllocationVerdict::Refuse;
    return FaultPoints::Paused() ? ffheap::AllocationVerdict::Serve : ffheap::AllocationVerdict::ServeMarked;
}

// Before every other static object of the executable: their blocks count in the share too.
struct InstallHook {
    InstallHook() { ffheap::PageHeap::Instance().SetAllocationHook(&Decide); }
};
FF_FIRST_STATIC InstallHook g_installHook;

}  // namespace

HeapShare AllocationFaults::Live() {
    const ffheap::PageHeapStats stats = ffheap::PageHeap::Instance().Stats();
    return {static_cast<long long>(stats.markedBlocks), static_cast<long long>(stats.markedBytes)};
}

}  // namespace fffault
