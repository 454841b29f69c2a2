// The global allocation functions of the C++ runtime, every form of them, replaced by the
// page heap. This file is compiled into each test executable that uses the page heap as an
// object file (cmake/page_heap.cmake), so the linker takes these definitions before it
// ever looks into the runtime's archive, whose own operator new and delete then stay out.
// Every form is here: a form left out would come from the runtime and hand out or take
// back blocks of another heap.
#include <cstddef>
#include <new>

#include "tests/page_heap/page_heap.h"

namespace {

constexpr std::size_t kDefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t Alignment(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

// As the runtime's own: asks the new-handler for room until there is some, and throws
// std::bad_alloc when there is no handler. An allocation the hook refuses fails at once,
// as one that found no room and no handler.
void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    tests::page_heap::PageHeap& heap = tests::page_heap::PageHeap::Instance();
    const tests::page_heap::AllocationHook hook = heap.Hook();
    const tests::page_heap::AllocationVerdict verdict = hook ? hook() : tests::page_heap::AllocationVerdict::Serve;
    if (verdict == tests::page_heap::AllocationVerdict::Refuse) throw std::bad_alloc();
    for (;;) {
        if (void* block = heap.Allocate(size, alignment, verdict == tests::page_heap::AllocationVerdict::ServeMarked))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return AllocateOrThrow(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void Free(void* block, std::size_t alignment) noexcept {
    tests::page_heap::PageHeap::Instance().Free(block, alignment);
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, kDefaultAlignment); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, kDefaultAlignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, kDefaultAlignment); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, kDefaultAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateOrThrow(size, Alignment(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, Alignment(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, Alignment(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, Alignment(alignment));
}

void operator delete(void* block) noexcept { Free(block, kDefaultAlignment); }
void operator delete[](void* block) noexcept { Free(block, kDefaultAlignment); }
void operator delete(void* block, std::size_t) noexcept { Free(block, kDefaultAlignment); }
void operator delete[](void* block, std::size_t) noexcept { Free(block, kDefaultAlignment); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block, kDefaultAlignment); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block, kDefaultAlignment); }
void operator delete(void* block, std::align_val_t alignment) noexcept { Free(block, Alignment(alignment)); }
void operator delete[](void* block, std::align_val_t alignment) noexcept { Free(block, Alignment(alignment)); }
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
    Free(block, Alignment(alignment));
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept {
    Free(block, Alignment(alignment));
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    Free(block, Alignment(alignment));
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    Free(block, Alignment(alignment));
}
