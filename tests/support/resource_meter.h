// What the process holds, measured so that a leak shows.
//
// Wine 8 answers GetGuiResources with 0 (ERROR_CALL_NOT_IMPLEMENTED) and reports a
// PrivateUsage of 0, so a check on either could never fail there. Where they answer they
// are used; otherwise:
// - USER objects: the windows of this thread, top-level ones and all their descendants;
// - GDI objects: the live entries of the process's GDI handle table, found by asking
//   GetObjectType about every table index (Wine takes a handle without its uniqueness
//   bits as "whatever lives at that index");
// - private bytes: PagefileUsage, the commit charge, which Windows documents as the same
//   figure as PrivateUsage;
// and, finer than pages, the bytes in use in every heap of the process (HeapWalk), and in
// the page heap where it is linked (it serves operator new outside the process's heaps).
// ReliabilityMeter (tests/window/reliability_test.cpp) shows each of them moving when a
// window, a GDI object or memory is leaked on purpose.
#pragma once

namespace tests {

struct Resources {
    long user = 0;
    long gdi = 0;
    long long privateBytes = 0;
    long long heapBytes = 0;
};

// Handles everything waiting in the queue, then measures all four.
Resources Measure();

// Counts, with the heaps' bytes, those a replacement of operator new serves from elsewhere
// (support/page_heap_meter.cpp, linked beside the page heap).
void SetOutsideHeapBytes(long long (*bytes)());

// The two handle counts alone, without the heap walk.
long UserObjectCount();
long GdiObjectCount();

// What the counts are taken from here: the system's own figure or the fallback.
const char* UserSource();
const char* GdiSource();

}  // namespace tests
