#include "tests/page_heap/heap_report.h"

#include <windows.h>

namespace tests::page_heap {

HeapReport::HeapReport() { Text("page heap: "); }

HeapReport& HeapReport::Text(const char* text) {
    // The last byte stays free for the line break.
    while (*text && length_ + 1 < sizeof line_) line_[length_++] = *text++;
    return *this;
}

HeapReport& HeapReport::Hex(std::uintptr_t value) {
    char digits[2 + 2 * sizeof value + 1];
    char* p = digits + sizeof digits;
    *--p = '\0';
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value);
    *--p = 'x';
    *--p = '0';
    return Text(p);
}

HeapReport& HeapReport::Number(std::size_t value) {
    char digits[24];
    char* p = digits + sizeof digits;
    *--p = '\0';
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    return Text(p);
}

void HeapReport::Write() {
    line_[length_] = '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line_, static_cast<DWORD>(length_ + 1), &written, nullptr);
}

void HeapReport::WriteAndEndProcess(unsigned long exitCode) {
    Write();
    TerminateProcess(GetCurrentProcess(), exitCode);
    // TerminateProcess on the own process does not come back; should it, stop here anyway.
    for (;;) ExitProcess(exitCode);
}

}  // namespace tests::page_heap
