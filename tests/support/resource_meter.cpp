/*
 * Takes four figures for what the process holds: USER objects, GDI objects, private bytes and heap
 * bytes in use. Measure empties the queue first, then asks the system, turning to a count of its
 * own where GetGuiResources answers 0. Heap bytes come from walking the heaps, plus whatever a
 * registered callback reports.
 */
#include "tests/support/resource_meter.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>

#include "harness/drive/window_search.h"
#include "tests/support/input.h"

namespace tests {

namespace {

long ThreadWindowCount() {
    return static_cast<long>(harness::drive::AllWindowsOf(GetCurrentProcessId(), GetCurrentThreadId()).size());
}

long GdiTableCount() {
    long count = 0;
    for (unsigned index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(index)))) ++count;
    return count;
}

// Blocks that a replacement of operator new serves from outside the process's heaps.
using ByteCount = long long (*)();
// Constant initialisation sets the null before any dynamic initialiser runs, so a callback
// registered from another file's static initialiser is not overwritten.
constinit ByteCount g_outsideHeapBytes = nullptr;

long long HeapBytesInUse() {
    HANDLE heaps[256];
    const DWORD count = std::min<DWORD>(GetProcessHeaps(256, heaps), 256);
    long long busy = 0;
    for (DWORD i = 0; i < count; ++i) {
        // The lock keeps other threads from changing the heap during the walk; a heap that cannot
        // be locked is left out of the sum.
        if (!HeapLock(heaps[i])) continue;
        // HeapWalk starts at the beginning only when the entry's lpData is null, hence a fresh
        // zeroed entry for each heap.
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += static_cast<long long>(entry.cbData);
        HeapUnlock(heaps[i]);
    }
    if (g_outsideHeapBytes) busy += g_outsideHeapBytes();
    return busy;
}

}  // namespace

void SetOutsideHeapBytes(long long (*bytes)()) { g_outsideHeapBytes = bytes; }

// Makes the same test as UserObjectCount, so the name matches the source of the figure.
const char* UserSource() {
    return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS) ? "GetGuiResources" : "windows of the thread";
}
const char* GdiSource() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) ? "GetGuiResources" : "GDI handle table entries";
}

long UserObjectCount() {
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    return user ? static_cast<long>(user) : ThreadWindowCount();
}

long GdiObjectCount() {
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return gdi ? static_cast<long>(gdi) : GdiTableCount();
}

Resources Measure() {
    SettleInput();
    Resources r;
    r.user = UserObjectCount();
    r.gdi = GdiObjectCount();
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc);
    r.privateBytes = static_cast<long long>(pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage);
    r.heapBytes = HeapBytesInUse();
    return r;
}

}  // namespace tests
