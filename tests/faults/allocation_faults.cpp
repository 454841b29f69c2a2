#include "allocation_faults.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "system_call_faults.h"

namespace fffault {

namespace {

std::atomic<long long> g_blocks{0};
std::atomic<long long> g_bytes{0};

// Each block carries its size and whether it counts in the share in front, so that delete
// can take it off again; the header keeps the alignment malloc gives.
struct Header {
    std::size_t size;
    std::size_t shared;
};
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(sizeof(Header) <= kHeader);

void* Allocate(std::size_t size) noexcept {
    if (FaultPoints::Pass(SystemCallFaults::AllocationPoint())) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    auto* header = reinterpret_cast<Header*>(block);
    header->size = size;
    header->shared = !FaultPoints::Paused();
    if (header->shared) {
        g_blocks.fetch_add(1, std::memory_order_relaxed);
        g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    }
    return block + kHeader;
}

void Release(void* p) noexcept {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    const auto* header = reinterpret_cast<const Header*>(block);
    if (header->shared) {
        g_blocks.fetch_sub(1, std::memory_order_relaxed);
        g_bytes.fetch_sub(static_cast<long long>(header->size), std::memory_order_relaxed);
    }
    std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

HeapShare AllocationFaults::Live() { return {g_blocks.load(), g_bytes.load()}; }

}  // namespace fffault

void* operator new(std::size_t size) { return fffault::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return fffault::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return fffault::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return fffault::Allocate(size); }
void operator delete(void* p) noexcept { fffault::Release(p); }
void operator delete[](void* p) noexcept { fffault::Release(p); }
void operator delete(void* p, std::size_t) noexcept { fffault::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { fffault::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { fffault::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { fffault::Release(p); }
