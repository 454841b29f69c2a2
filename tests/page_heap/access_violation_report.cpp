/*
 * Stores the lookup function and registers a handler that filters each exception down to access
 * violations within the arena. For those it asks the lookup which block the address belongs to and
 * builds the text in a HeapReport, which needs no allocation. Two lines go out, and writing the
 * second ends the process.
 */
#include "tests/page_heap/access_violation_report.h"

#include <cstdint>

#include "tests/page_heap/heap_report.h"

namespace tests::page_heap {

void AccessViolationReport::Install(DescribeAddress describe) noexcept {
    // Set before the handler is registered, because OnException calls it without a null check.
    describe_ = describe;
    // The handler stays for the life of the process: blocks are freed until its very end.
    AddVectoredExceptionHandler(1, &AccessViolationReport::OnException);
}

LONG CALLBACK AccessViolationReport::OnException(EXCEPTION_POINTERS* exception) noexcept {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record.NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const std::uintptr_t address = record.ExceptionInformation[1];
    // The page heap's Describe takes no lock, so a fault on a thread already holding the heap's
    // lock cannot deadlock here.
    const PageHeapPlace place = describe_(address);
    if (place.kind == PageHeapPlace::Kind::Outside) return EXCEPTION_CONTINUE_SEARCH;

    // ExceptionInformation[0]: 0 read, 1 write, 8 execution (data execution prevention).
    const ULONG_PTR how = record.ExceptionInformation[0];
    HeapReport report;
    report.Text("access violation ").Text(how == 1 ? "writing " : how == 8 ? "executing " : "reading ").Hex(address);
    // The distance is unsigned, so the sign is kept apart: a freed 16-byte block starts 4080 bytes
    // into its page, and touching the page's first byte reports offset -4080.
    const bool before = address < place.block;
    const std::uintptr_t distance = before ? place.block - address : address - place.block;
    switch (place.kind) {
    case PageHeapPlace::Kind::FreedBlock:
    case PageHeapPlace::Kind::LiveBlock:
        report.Text(": at offset ")
            .Text(before ? "-" : "")
            .Number(distance)
            .Text(place.kind == PageHeapPlace::Kind::FreedBlock ? " of the freed " : " of the live ")
            .Number(place.size)
            .Text("-byte block at ")
            .Hex(place.block);
        if (place.kind == PageHeapPlace::Kind::FreedBlock)
            report.Text(", kept inaccessible in quarantine");
        else
            report.Text(", past its end, in its guard page");
        break;
    // Only FreePage arrives here, as Outside has already returned.
    default:
        report.Text(": in a page of the page heap that holds no block (freed long ago, or never handed out)");
        break;
    }
    report.Write();
    HeapReport()
        .Text("the faulting instruction is at ")
        .Hex(reinterpret_cast<std::uintptr_t>(record.ExceptionAddress))
        .WriteAndEndProcess(EXCEPTION_ACCESS_VIOLATION);
}

}  // namespace tests::page_heap
