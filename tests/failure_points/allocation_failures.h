// The allocation failure point. The executables of the failure injection have the page
// heap (tests/page_heap) as their one replacement of the global operator new, so that a
// use after free on a failure path faults where it happens; this unit sets the page heap's
// allocation hook, which counts each allocation as a pass of
// SystemCallFailures::AllocationPoint() and, armed, refuses it: std::bad_alloc, or null for
// the nothrow forms.
//
// It also keeps the program's live share of the heap: the blocks served through operator
// new (framework and standard library), less those the test took for its own records
// while the points were paused (FailurePoints::Pause); the page heap keeps them marked. It
// must be back where it was once an operation and its clean-up are over.
#pragma once

namespace tests::failure_points {

struct HeapShare {
    long long blocks = 0;
    long long bytes = 0;
    bool operator==(const HeapShare&) const = default;
};

class AllocationFailures {
public:
    static HeapShare Live();
};

}  // namespace tests::failure_points
