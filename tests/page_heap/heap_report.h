// One line of the page heap's report on stderr, put together without allocating: the
// report is written from inside the allocator and from an exception handler, where the
// heap may be half-way through a change and the C runtime's locks may be held.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tests::page_heap {

class HeapReport {
public:
    HeapReport();  // starts the line with "page heap: "

    HeapReport& Text(const char* text);
    HeapReport& Hex(std::uintptr_t value);  // 0x and lower-case digits, as printf's %#llx
    HeapReport& Number(std::size_t value);

    // Writes the line and a line break straight to the standard error handle.
    void Write();
    // Writes the line, then ends the process at once with `exitCode`: no handler, no
    // destructor and no buffered output of the faulty program runs after it.
    [[noreturn]] void WriteAndEndProcess(unsigned long exitCode);

private:
    char line_[600];
    std::size_t length_ = 0;
};

}  // namespace tests::page_heap
