// Turns an access violation inside the page heap's arena into one line on stderr that
// names the address, whether it was read or written, and the block it hit (a freed one
// in quarantine, or a live one through its guard page), then ends the process with the
// access violation's status, which under Wine is exit code 5 as for any crash.
//
// The process ends from the handler itself rather than handing the fault on: a handler
// further down (a window procedure's frame in the system, say) could otherwise swallow it
// and the test would go on after a use after free. Faults outside the arena are left to
// whoever handles them.
#pragma once

#include <windows.h>

#include "tests/page_heap/heap_place.h"

namespace tests::page_heap {

class AccessViolationReport {
public:
    // Puts the handler first in the process's vectored exception handlers; `describe` tells
    // it what a faulting address is.
    static void Install(DescribeAddress describe) noexcept;

private:
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) noexcept;
    static inline DescribeAddress describe_ = nullptr;
};

}  // namespace tests::page_heap
