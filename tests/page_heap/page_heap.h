// A page heap for the Windows test executables: every block the global operator new hands
// out ends flush against a page that is never accessible, and every block given back to
// operator delete becomes inaccessible and stays out of use for a while. An overrun past
// the end or a use after free then faults at the very instruction that makes it, and the
// fault report (access_violation_report.h) names the address and the block.
//
// Linked only into test executables (cmake/page_heap.cmake); the replacement operators
// are in replacement_operators.cpp. The heap keeps all its state in one object with a
// constant initialiser and no destructor, so it serves static initialisation before main
// and static destruction after it, and it never allocates through itself.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "tests/page_heap/heap_place.h"

namespace tests::page_heap {

// Figures of the heap at one moment, for tests and for leak measurements.
struct PageHeapStats {
    std::size_t liveBlocks = 0;           // guarded blocks in use
    std::size_t liveBytes = 0;            // bytes asked for by those blocks
    std::size_t markedBlocks = 0;         // blocks in use, guarded or not, served marked
    std::size_t markedBytes = 0;          // bytes asked for by those blocks
    std::size_t quarantinedBlocks = 0;    // freed blocks still kept inaccessible
    std::size_t guardedAllocations = 0;   // blocks served from the arena since start
    std::size_t fallbackAllocations = 0;  // blocks served by the process heap since start
};

// What a test build may decide about an allocation before the heap serves it. The failure
// injection (tests/failure_points) refuses the one it fails, and marks the blocks of the program
// under test, so that it can tell the program's live share from its own records.
enum class AllocationVerdict : std::uint8_t { Serve, ServeMarked, Refuse };
using AllocationHook = AllocationVerdict (*)() noexcept;

class PageHeap {
public:
    // Bounds, and why:
    //
    // Under Wine each reservation is a host mapping of its own, and changing the protection
    // of part of one splits it (mprotect), so the number of host mappings, not memory, is
    // what runs out first: Linux allows 65,530 a process (vm.max_map_count). So the whole
    // arena is one reservation. Inside it a live block is one run of readable pages
    // followed by inaccessible ones: at most two host mappings. Freed blocks are
    // decommitted, which under Wine maps fresh inaccessible pages over them that merge
    // with the inaccessible pages around, so the quarantine costs no mapping at all.
    // (Protecting freed pages instead would keep each one a mapping of its own: measured
    // under Wine 8, 5,000 pages made inaccessible by VirtualProtect stayed 10,000 mappings,
    // the same pages decommitted went back to none.)
    //
    // Measured under Wine 8 from the host: a window test process peaks at about 4,700
    // mappings, page heap included; the page heap's own test process starts at about 740.
    // 16,384 live blocks (at most 32,768 mappings) leave room for both within the limit.
    // Beyond that, new blocks come from the process heap without guard pages, until
    // guarded blocks are given back; delete tells the two apart by address.
    static constexpr std::size_t kMaxLiveBlocks = 16384;
    // 1 GiB of address space: reserved, never committed as a whole. A small block takes
    // two pages (8 KiB), so the arena holds 131,072 of them before the allocation point
    // comes round to the first again; pages are reused only on that next lap. Its page
    // table takes 16 bytes a page: 4 MiB.
    static constexpr std::size_t kArenaBytes = std::size_t{1} << 30;
    // A freed block stays inaccessible until this many later frees have happened, or
    // sooner when the freed blocks fill half the arena's pages (large blocks); and even
    // then its pages are handed out again only when the allocation point comes round.
    static constexpr std::size_t kQuarantineBlocks = 16384;
    static constexpr std::size_t kQuarantinePages = kArenaBytes / 4096 / 2;
    // Larger blocks, and alignments above this, come from the process heap unguarded.
    static constexpr std::size_t kMaxGuardedBytes = std::size_t{64} << 20;
    static constexpr std::size_t kMaxGuardedAlignment = 64 * 1024;

    static PageHeap& Instance();

    // A block of `size` bytes aligned to `alignment` (a power of two), or null when
    // neither the arena nor the process heap has room. A marked block counts in the
    // marked figures until it is freed.
    void* Allocate(std::size_t size, std::size_t alignment, bool marked = false) noexcept;
    // Gives back a block from Allocate (its alignment is kept with the block). A pointer
    // that is not a live block of the arena, or a block whose padding was written, is
    // reported on stderr and ends the process.
    void Free(void* block, std::size_t alignment) noexcept;

    // The replacement operators ask the hook, when one is set, about every allocation.
    void SetAllocationHook(AllocationHook hook) noexcept { hook_ = hook; }
    AllocationHook Hook() const noexcept { return hook_; }

    bool InArena(const void* address) const noexcept;
    PageHeapStats Stats() noexcept;
    // Reads the heap's tables without the lock: called from the fault report, possibly
    // on a thread that faulted while others allocate.
    PageHeapPlace Describe(std::uintptr_t address) const noexcept;

private:
    class Exclusive;
    enum class PageKind : std::uint8_t { Free, Head, Body, Guard };
    enum class BlockState : std::uint8_t { Live, Freed };
    // One entry per page of the arena. Only a block's first page (its Head) carries the
    // block's figures; its other data pages are Body, the page after them its Guard.
    struct PageInfo {
        PageKind kind;
        BlockState state;
        bool marked;
        std::uint8_t unused;
        std::uint32_t pages;   // data pages and the guard page
        std::uint32_t size;    // bytes asked for
        std::uint32_t offset;  // from the first page to the block
    };

    bool EnsureArena() noexcept;
    std::uint32_t AlignedStart(std::uint32_t page, std::uint32_t dataPages, std::size_t alignment) const noexcept;
    void* AllocateGuarded(std::size_t size, std::size_t alignment, bool marked) noexcept;
    std::uint32_t FindFreeRun(std::uint32_t dataPages, std::size_t alignment) const noexcept;
    std::uint32_t NextCandidate(std::uint32_t page) const noexcept;
    void FreeGuarded(void* block) noexcept;
    void CheckPadding(std::uint32_t head) const noexcept;
    void Quarantine(std::uint32_t head) noexcept;
    void ReleaseOldestFreed() noexcept;
    char* PageAddress(std::uint32_t page) const noexcept { return arena_ + std::size_t{page} * 4096; }

    struct FallbackPrefix;
    void* AllocateFallback(std::size_t size, std::size_t alignment, bool marked) noexcept;
    void FreeFallback(void* block) noexcept;
    void CountMarked(bool marked, std::size_t size, bool live) noexcept;

    SRWLOCK lock_ = SRWLOCK_INIT;
    AllocationHook hook_ = nullptr;
    bool initialised_ = false;
    char* arena_ = nullptr;  // null when the arena could not be reserved
    PageInfo* pages_ = nullptr;
    std::uint32_t cursor_ = 0;  // where the search for free pages starts
    // Freed blocks by their first page, oldest first (a ring).
    std::uint32_t freed_[kQuarantineBlocks] = {};
    std::size_t freedFirst_ = 0, freedCount_ = 0, freedPages_ = 0;
    PageHeapStats stats_{};
};

}  // namespace tests::page_heap
