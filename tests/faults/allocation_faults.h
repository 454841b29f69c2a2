// The allocation failure point: this executable's own replacement of the global operator
// new counts each allocation as a pass of SystemCallFaults::AllocationPoint() and, armed,
// throws std::bad_alloc (or returns null for the nothrow forms) instead of allocating.
//
// It also keeps the program's live share of the heap: the blocks that went through operator
// new (framework and standard library), less those the test took for its own records
// while the points were paused (FaultPoints::Pause). It must be back where it was once an
// operation and its clean-up are over.
#pragma once

namespace fffault {

struct HeapShare {
    long long blocks = 0;
    long long bytes = 0;
    bool operator==(const HeapShare&) const = default;
};

class AllocationFaults {
public:
    static HeapShare Live();
};

}  // namespace fffault
