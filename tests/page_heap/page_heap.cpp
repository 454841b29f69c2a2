#include "tests/page_heap/page_heap.h"

#include <cstring>

#include "tests/page_heap/access_violation_report.h"
#include "tests/page_heap/heap_report.h"

namespace tests::page_heap {
namespace {

constexpr std::size_t kPage = 4096;  // the page size of x86-64 Windows
constexpr std::uint32_t kArenaPages = PageHeap::kArenaBytes / kPage;
constexpr std::uint32_t kNoPage = 0xFFFFFFFF;
// What plain operator new promises, and what HeapAlloc gives on x86-64.
constexpr std::size_t kDefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
// Fills the bytes of a block's pages that are not the block, and is looked for at delete.
constexpr unsigned char kPadding = 0xFD;
// Ends the process when delete is misused or a block was written outside its bounds: the
// status the system's own heap raises for heap corruption.
constexpr unsigned long kHeapCorruption = 0xC0000374;

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

constinit PageHeap thePageHeap;

}  // namespace

class PageHeap::Exclusive {
public:
    explicit Exclusive(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Exclusive() { ReleaseSRWLockExclusive(&lock_); }
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

private:
    SRWLOCK& lock_;
};

PageHeap& PageHeap::Instance() { return thePageHeap; }

void* PageHeap::Allocate(std::size_t size, std::size_t alignment, bool marked) noexcept {
    if (alignment < kDefaultAlignment) alignment = kDefaultAlignment;
    Exclusive hold(lock_);
    if (EnsureArena() && size <= kMaxGuardedBytes && alignment <= kMaxGuardedAlignment &&
        stats_.liveBlocks < kMaxLiveBlocks) {
        if (void* block = AllocateGuarded(size, alignment, marked)) return block;
    }
    return AllocateFallback(size, alignment, marked);
}

void PageHeap::Free(void* block, std::size_t) noexcept {
    if (!block) return;
    Exclusive hold(lock_);
    if (InArena(block))
        FreeGuarded(block);
    else
        FreeFallback(block);
}

void PageHeap::CountMarked(bool marked, std::size_t size, bool live) noexcept {
    if (!marked) return;
    if (live) {
        ++stats_.markedBlocks;
        stats_.markedBytes += size;
    } else {
        --stats_.markedBlocks;
        stats_.markedBytes -= size;
    }
}

bool PageHeap::InArena(const void* address) const noexcept {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    const auto base = reinterpret_cast<std::uintptr_t>(arena_);
    return arena_ && a >= base && a - base < kArenaBytes;
}

PageHeapStats PageHeap::Stats() noexcept {
    Exclusive hold(lock_);
    PageHeapStats stats = stats_;
    stats.quarantinedBlocks = freedCount_;
    return stats;
}

PageHeapPlace PageHeap::Describe(std::uintptr_t address) const noexcept {
    PageHeapPlace place;
    if (!InArena(reinterpret_cast<const void*>(address))) return place;
    std::uint32_t page = static_cast<std::uint32_t>((address - reinterpret_cast<std::uintptr_t>(arena_)) / kPage);
    if (pages_[page].kind == PageKind::Free) {
        place.kind = PageHeapPlace::Kind::FreePage;
        return place;
    }
    // A block's pages are contiguous, so its first page is the nearest Head at or before.
    while (page > 0 && pages_[page].kind != PageKind::Head) --page;
    const PageInfo& head = pages_[page];
    place.kind = head.state == BlockState::Live ? PageHeapPlace::Kind::LiveBlock : PageHeapPlace::Kind::FreedBlock;
    place.block = reinterpret_cast<std::uintptr_t>(PageAddress(page)) + head.offset;
    place.size = head.size;
    return place;
}

bool PageHeap::EnsureArena() noexcept {
    if (!initialised_) {
        initialised_ = true;
        // Reserved only: the pages are committed block by block.
        arena_ = static_cast<char*>(VirtualAlloc(nullptr, kArenaBytes, MEM_RESERVE, PAGE_NOACCESS));
        pages_ = static_cast<PageInfo*>(
            VirtualAlloc(nullptr, sizeof(PageInfo) * kArenaPages, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (arena_ && pages_) {
            // The page table is written through at once. Left to be touched as the cursor
            // moves on, it would make the process's resident memory, which Wine gives as
            // its private bytes, creep up by 4 MiB over a lap of the arena: a leak to any
            // test that watches them.
            std::memset(pages_, 0, sizeof(PageInfo) * kArenaPages);
            AccessViolationReport::Install(
                [](std::uintptr_t address) noexcept { return Instance().Describe(address); });
        } else {
            const DWORD error = GetLastError();
            if (arena_) VirtualFree(arena_, 0, MEM_RELEASE);
            if (pages_) VirtualFree(pages_, 0, MEM_RELEASE);
            arena_ = nullptr;
            pages_ = nullptr;
            HeapReport()
                .Text("could not reserve its arena (error ")
                .Number(error)
                .Text("); all blocks come from the process heap, unguarded")
                .Write();
        }
    }
    return arena_ != nullptr;
}

void* PageHeap::AllocateGuarded(std::size_t size, std::size_t alignment, bool marked) noexcept {
    // The block ends where its guard page begins, less the slack its alignment leaves:
    // the block must start on a multiple of `alignment`, and the guard page starts on a
    // multiple of the page size, so the distance from the block's start to the guard page
    // is `size` rounded up to the alignment. Plain new promises 16 bytes
    // (__STDCPP_DEFAULT_NEW_ALIGNMENT__; code may keep SSE values in any block), so up to
    // 15 bytes lie between a block and its guard page, none when the size is a multiple of
    // 16. An access there cannot fault; those bytes, and those before the block in its
    // first page, are filled with kPadding and checked at delete instead. A zero-size
    // block is given one byte of room, all of it padding.
    const std::size_t span = RoundUp(size ? size : 1, alignment);
    const auto dataPages = static_cast<std::uint32_t>(RoundUp(span, kPage) / kPage);
    const std::uint32_t head = FindFreeRun(dataPages, alignment);
    if (head == kNoPage) return nullptr;
    char* first = PageAddress(head);
    if (!VirtualAlloc(first, std::size_t{dataPages} * kPage, MEM_COMMIT, PAGE_READWRITE)) return nullptr;

    const std::size_t offset = std::size_t{dataPages} * kPage - span;
    char* block = first + offset;
    std::memset(first, kPadding, offset);
    std::memset(block + size, kPadding, span - size);

    pages_[head] = {PageKind::Head,
                    BlockState::Live,
                    marked,
                    0,
                    dataPages + 1,
                    static_cast<std::uint32_t>(size),
                    static_cast<std::uint32_t>(offset)};
    for (std::uint32_t i = 1; i < dataPages; ++i) pages_[head + i].kind = PageKind::Body;
    pages_[head + dataPages].kind = PageKind::Guard;
    cursor_ = head + dataPages + 1 < kArenaPages ? head + dataPages + 1 : 0;
    ++stats_.liveBlocks;
    stats_.liveBytes += size;
    ++stats_.guardedAllocations;
    CountMarked(marked, size, true);
    return block;
}

// The first run of free pages for `dataPages` and a guard page, searched from the cursor
// to the end of the arena and then from its start up to the cursor. The cursor moves on
// past every block it hands out, so pages freed behind it wait at least a lap.
std::uint32_t PageHeap::FindFreeRun(std::uint32_t dataPages, std::size_t alignment) const noexcept {
    const std::uint32_t needed = dataPages + 1;
    for (int pass = 0; pass < 2; ++pass) {
        std::uint32_t page = pass == 0 ? cursor_ : 0;
        for (;;) {
            if (alignment > kPage) page = AlignedStart(page, dataPages, alignment);
            if (page >= kArenaPages || kArenaPages - page < needed || (pass == 1 && page >= cursor_)) break;
            // The last page in the way decides where the next try starts.
            std::uint32_t inTheWay = kNoPage;
            for (std::uint32_t i = page + needed; i-- > page;) {
                if (pages_[i].kind != PageKind::Free) {
                    inTheWay = i;
                    break;
                }
            }
            if (inTheWay == kNoPage) return page;
            page = NextCandidate(inTheWay);
        }
    }
    return kNoPage;
}

// The first page after the block that `page` belongs to (the page after it if free).
std::uint32_t PageHeap::NextCandidate(std::uint32_t page) const noexcept {
    switch (pages_[page].kind) {
    case PageKind::Head: return page + pages_[page].pages;
    case PageKind::Body:
        while (pages_[page].kind != PageKind::Guard) ++page;
        return page + 1;
    default: return page + 1;
    }
}

// The first page from `page` on at which a block of `dataPages` ends on a multiple of
// `alignment` (above the page size): its guard page starts there, so the block does too
// when its span is rounded up to that alignment.
std::uint32_t PageHeap::AlignedStart(std::uint32_t page, std::uint32_t dataPages,
                                     std::size_t alignment) const noexcept {
    const auto base = reinterpret_cast<std::uintptr_t>(arena_);
    const std::uintptr_t guard = RoundUp(base + (std::size_t{page} + dataPages) * kPage, alignment);
    const std::size_t guardPage = (guard - base) / kPage;
    return guardPage - dataPages < kArenaPages ? static_cast<std::uint32_t>(guardPage - dataPages) : kNoPage;
}

void PageHeap::FreeGuarded(void* block) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto head = static_cast<std::uint32_t>((address - reinterpret_cast<std::uintptr_t>(arena_)) / kPage);
    PageInfo& info = pages_[head];
    const bool isBlockStart =
        info.kind == PageKind::Head && address == reinterpret_cast<std::uintptr_t>(PageAddress(head)) + info.offset;
    if (!isBlockStart || info.state != BlockState::Live) {
        HeapReport report;
        report.Text("delete of ").Hex(address);
        if (isBlockStart)
            report.Text(": the ").Number(info.size).Text("-byte block there was deleted before");
        else
            report.Text(", which is not the start of a live block of the page heap");
        report.WriteAndEndProcess(kHeapCorruption);
    }
    CheckPadding(head);
    // Decommitted rather than only protected: the quarantine then holds no memory, and
    // under Wine the pages merge into one host mapping with the inaccessible pages next
    // to them.
    VirtualFree(PageAddress(head), std::size_t{info.pages - 1} * kPage, MEM_DECOMMIT);
    info.state = BlockState::Freed;
    --stats_.liveBlocks;
    stats_.liveBytes -= info.size;
    CountMarked(info.marked, info.size, false);
    Quarantine(head);
}

void PageHeap::CheckPadding(std::uint32_t head) const noexcept {
    const PageInfo& info = pages_[head];
    const auto* first = reinterpret_cast<const unsigned char*>(PageAddress(head));
    const unsigned char* block = first + info.offset;
    const unsigned char* end = block + info.size;
    const unsigned char* guard = first + std::size_t{info.pages - 1} * kPage;
    const unsigned char* written = nullptr;  // the one nearest to the block
    for (const unsigned char* p = block; p-- > first && !written;)
        if (*p != kPadding) written = p;
    for (const unsigned char* p = end; p < guard && !written; ++p)
        if (*p != kPadding) written = p;
    if (!written) return;
    HeapReport report;
    report.Text("the live ").Number(info.size).Text("-byte block at ").Hex(reinterpret_cast<std::uintptr_t>(block));
    if (written < block)
        report.Text(" was written at offset -")
            .Number(static_cast<std::size_t>(block - written))
            .Text(", before its start");
    else
        report.Text(" was written at offset ").Number(static_cast<std::size_t>(written - block)).Text(", past its end");
    report.Text("; found when it was deleted").WriteAndEndProcess(kHeapCorruption);
}

void PageHeap::Quarantine(std::uint32_t head) noexcept {
    if (freedCount_ == kQuarantineBlocks) ReleaseOldestFreed();
    freed_[(freedFirst_ + freedCount_) % kQuarantineBlocks] = head;
    ++freedCount_;
    freedPages_ += pages_[head].pages;
    while (freedPages_ > kQuarantinePages) ReleaseOldestFreed();
}

// The oldest freed block's pages become free for reuse. They stay decommitted, so they
// remain inaccessible until a block is placed there.
void PageHeap::ReleaseOldestFreed() noexcept {
    const std::uint32_t head = freed_[freedFirst_];
    freedFirst_ = (freedFirst_ + 1) % kQuarantineBlocks;
    --freedCount_;
    const std::uint32_t pages = pages_[head].pages;
    freedPages_ -= pages;
    std::memset(&pages_[head], 0, sizeof(PageInfo) * pages);
}

// A block of the process heap, unguarded. In front of it, what its delete needs: where the
// process heap's block starts (above the process heap's own alignment the block starts
// further in), its size and whether it is marked.
struct PageHeap::FallbackPrefix {
    void* raw;
    std::size_t size;
    std::size_t marked;
};

void* PageHeap::AllocateFallback(std::size_t size, std::size_t alignment, bool marked) noexcept {
    ++stats_.fallbackAllocations;
    if (size > SIZE_MAX - alignment - sizeof(FallbackPrefix)) return nullptr;
    void* raw = HeapAlloc(GetProcessHeap(), 0, size + alignment + sizeof(FallbackPrefix));
    if (!raw) return nullptr;
    const std::uintptr_t block = RoundUp(reinterpret_cast<std::uintptr_t>(raw) + sizeof(FallbackPrefix), alignment);
    reinterpret_cast<FallbackPrefix*>(block)[-1] = {raw, size, marked};
    CountMarked(marked, size, true);
    return reinterpret_cast<void*>(block);
}

void PageHeap::FreeFallback(void* block) noexcept {
    const FallbackPrefix prefix = static_cast<FallbackPrefix*>(block)[-1];
    CountMarked(prefix.marked != 0, prefix.size, false);
    HeapFree(GetProcessHeap(), 0, prefix.raw);
}

}  // namespace tests::page_heap
