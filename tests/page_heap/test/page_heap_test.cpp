// The page heap (tests/page_heap) in the executable it is linked into:
// - the linker took its operators for every form of new and delete, for the C++ runtime's
//   own code and for static initialisation too;
// - blocks are aligned as asked and end flush against an inaccessible page;
// - threads allocating at once keep their blocks apart;
// - planted uses after free, overruns and misuses of delete end a child process with a
//   report that names the address, while the same paths done right run clean;
// - bursts of blocks stay within the host's mapping limit, the excess going to the
//   process heap.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "tests/page_heap/page_heap.h"
#include "tests/page_heap/test/child_process.h"
#include "tests/page_heap/test/host_mappings.h"
#include "tests/page_heap/test/planted_faults.h"

namespace tests::page_heap::test {
namespace {

using tests::page_heap::PageHeap;

PageHeap& Heap() { return PageHeap::Instance(); }

// Allocated while static objects are initialised, before main.
void* const kBlockFromStaticInitialisation = ::operator new(24);

// ---------------------------------------------------------------------------------------
// The linker's choice.

struct Form {
    const char* name;
    std::function<void*()> allocate;
    std::function<void(void*)> release;
};

const std::align_val_t k64{64};

const Form kForms[] = {
    {"new / delete", [] { return ::operator new(40); }, [](void* p) { ::operator delete(p); }},
    {"new / sized delete", [] { return ::operator new(40); }, [](void* p) { ::operator delete(p, 40); }},
    {"new[] / delete[]", [] { return ::operator new[](40); }, [](void* p) { ::operator delete[](p); }},
    {"new[] / sized delete[]", [] { return ::operator new[](40); }, [](void* p) { ::operator delete[](p, 40); }},
    {"nothrow new / nothrow delete", [] { return ::operator new(40, std::nothrow); },
     [](void* p) { ::operator delete(p, std::nothrow); }},
    {"nothrow new[] / nothrow delete[]", [] { return ::operator new[](40, std::nothrow); },
     [](void* p) { ::operator delete[](p, std::nothrow); }},
    {"aligned new / aligned delete", [] { return ::operator new(40, k64); },
     [](void* p) { ::operator delete(p, k64); }},
    {"aligned new / sized aligned delete", [] { return ::operator new(40, k64); },
     [](void* p) { ::operator delete(p, 40, k64); }},
    {"aligned new[] / aligned delete[]", [] { return ::operator new[](40, k64); },
     [](void* p) { ::operator delete[](p, k64); }},
    {"aligned new[] / sized aligned delete[]", [] { return ::operator new[](40, k64); },
     [](void* p) { ::operator delete[](p, 40, k64); }},
    {"aligned nothrow new / aligned nothrow delete", [] { return ::operator new(40, k64, std::nothrow); },
     [](void* p) { ::operator delete(p, k64, std::nothrow); }},
    {"aligned nothrow new[] / aligned nothrow delete[]", [] { return ::operator new[](40, k64, std::nothrow); },
     [](void* p) { ::operator delete[](p, k64, std::nothrow); }},
};

TEST(PageHeapLink, EveryFormOfNewAndDeleteIsThePageHeaps) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        const std::size_t liveBefore = Heap().Stats().liveBlocks;
        void* block = form.allocate();
        EXPECT_TRUE(Heap().InArena(block)) << "the block comes from the page heap's arena";
        form.release(block);
        EXPECT_EQ(Heap().Stats().liveBlocks, liveBefore) << "the delete gave it back to the page heap";
    }
}

TEST(PageHeapLink, BlocksOfTheRuntimeAndOfStaticInitialisationAreThePageHeaps) {
    // std::string's allocating members are compiled into the runtime's archive, not here.
    const std::string fromTheRuntime(100, 'x');
    const struct {
        const char* what;
        const void* block;
    } cases[] = {
        {"a block of the C++ runtime's own code", fromTheRuntime.data()},
        {"a block allocated before main", kBlockFromStaticInitialisation},
    };
    for (const auto& c : cases) EXPECT_TRUE(Heap().InArena(c.block)) << c.what;
}

TEST(PageHeapLink, AnImpossibleSizeThrowsOrGivesNull) {
    volatile std::size_t impossible = SIZE_MAX / 2;
    EXPECT_THROW(static_cast<void>(::operator new(impossible)), std::bad_alloc);
    EXPECT_EQ(::operator new(impossible, std::nothrow), nullptr);
}

// ---------------------------------------------------------------------------------------
// Alignment and the guard page.

bool Committed(std::uintptr_t address) {
    MEMORY_BASIC_INFORMATION info{};
    return VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info) && info.State == MEM_COMMIT;
}

TEST(PageHeapPlacement, BlocksAreAlignedAsAskedAndEndAtAnInaccessiblePage) {
    const struct {
        std::size_t size, alignment;
        std::size_t slack;  // between the block's end and the guard page
    } cases[] = {
        {0, 16, 16},    {1, 16, 15},   {13, 16, 3},        {16, 16, 0},     {4096, 16, 0},
        {4100, 16, 12}, {100, 64, 28}, {5000, 4096, 3192}, {8192, 8192, 0}, {100, 65536, 65436},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", alignment " + std::to_string(c.alignment));
        void* block = ::operator new (c.size, std::align_val_t{c.alignment});
        const auto start = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t guard = start + c.size + c.slack;
        EXPECT_EQ(start % c.alignment, 0u);
        EXPECT_EQ(guard % 4096, 0u) << "the slack ends at a page boundary";
        EXPECT_TRUE(Committed(guard - 1) && !Committed(guard)) << "the page after the slack is inaccessible";
        ::operator delete (block, std::align_val_t{c.alignment});
    }
}

TEST(PageHeapPlacement, BeyondItsBoundsAlignmentsAndSizesComeFromTheProcessHeap) {
    const struct {
        const char* what;
        std::size_t size, alignment;
    } cases[] = {
        {"an alignment above 64 KiB", 64, std::size_t{1} << 20},
        {"a block above 64 MiB", (std::size_t{64} << 20) + 1, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        void* block = ::operator new (c.size, std::align_val_t{c.alignment});
        EXPECT_FALSE(Heap().InArena(block));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % c.alignment, 0u);
        static_cast<char*>(block)[c.size - 1] = 1;
        ::operator delete (block, std::align_val_t{c.alignment});
    }
}

// ---------------------------------------------------------------------------------------
// Threads.

TEST(PageHeapThreads, BlocksOfThreadsAllocatingAtOnceStayTheirOwn) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 5000;
    constexpr int kKept = 50;  // blocks each thread holds at a time
    const std::size_t liveBefore = Heap().Stats().liveBlocks;
    std::atomic<int> wrongContents{0};
    {  // the threads and their vector are gone before the count
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t, &wrongContents] {
                std::vector<unsigned char*> kept(kKept, nullptr);
                const auto mark = static_cast<unsigned char>(t + 1);
                for (int i = 0; i < kRounds; ++i) {
                    unsigned char*& slot = kept[i % kKept];
                    if (slot) {
                        wrongContents += slot[0] != mark || slot[99] != mark;
                        delete[] slot;
                    }
                    slot = new unsigned char[100];
                    slot[0] = slot[99] = mark;
                }
                for (unsigned char* block : kept) delete[] block;
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    EXPECT_EQ(wrongContents.load(), 0) << "a block written by one thread changed under it";
    EXPECT_EQ(Heap().Stats().liveBlocks, liveBefore) << "every block came back";
}

// ---------------------------------------------------------------------------------------
// Planted faults.

// The first line of `output` that starts with `prefix`, without its line break.
std::string LineStartingWith(const std::string& output, const std::string& prefix) {
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = std::min(output.find('\n', at), output.size());
        std::string line = output.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
        at = end + 1;
    }
    return {};
}

std::string Replaced(std::string text, const std::string& token, const std::string& value) {
    for (std::size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, token.size(), value);
    return text;
}

class PlantedFaultTest : public testing::TestWithParam<PlantedFault> {};

TEST_P(PlantedFaultTest, EndsTheProcessWithAReportNamingTheAddress) {
    const PlantedFault& fault = GetParam();
    const ChildResult child =
        RunThisExecutable(L"--plant=" + std::wstring(fault.name, fault.name + std::strlen(fault.name)));
    SCOPED_TRACE("child's output:\n" + child.output);
    const std::string announced = LineStartingWith(child.output, "planted: block ");
    char block[32] = "", target[32] = "";
    ASSERT_EQ(std::sscanf(announced.c_str(), "planted: block %31s target %31s", block, target), 2);

    EXPECT_EQ(child.exitCode, fault.exitCode);
    EXPECT_EQ(LineStartingWith(child.output, "page heap: "),
              Replaced(Replaced(fault.report, "{block}", block), "{target}", target));
}

TEST_P(PlantedFaultTest, TheSamePathDoneRightRunsClean) {
    const PlantedFault& fault = GetParam();
    // The block holds its offsets' low bytes; the right access is the nearest one inside.
    const auto inside = std::clamp<std::ptrdiff_t>(fault.offset, 0, static_cast<std::ptrdiff_t>(fault.size) - 1);
    const int expected = fault.access == Access::Write  ? 0x5A
                         : fault.access == Access::Read ? static_cast<int>(inside & 0xFF)
                                                        : 0;
    EXPECT_EQ(RunPlantedFault(fault, false, [](const void*, const void*) {}), expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, PlantedFaultTest, testing::ValuesIn(PlantedFaults().begin(), PlantedFaults().end()),
                         [](const testing::TestParamInfo<PlantedFault>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) name += *c == '-' ? '_' : *c;
                             return name;
                         });

// ---------------------------------------------------------------------------------------
// Bounds.

struct Burst {
    const char* name;
    std::size_t total;       // blocks allocated in all
    std::size_t liveAtOnce;  // kept before the oldest is freed
    std::size_t maxSize;     // sizes go round 1..maxSize (at most 256: see the marks)
};

// Each live guarded block costs at most two host mappings (its pages, then the
// inaccessible ones after it); freed blocks cost none.
constexpr long kMappingsPerLiveBlock = 2;
// Mappings Wine may add meanwhile for its own purposes (page tables of its own, thread
// stacks): a small constant, not one per block.
constexpr long kMappingSlack = 64;

class PageHeapBounds : public testing::TestWithParam<Burst> {};

TEST_P(PageHeapBounds, ABurstStaysWithinTheHostMappingLimit) {
    const Burst& burst = GetParam();
    const long mappingsBefore = HostMappingCount();
    if (mappingsBefore < 0) GTEST_SKIP() << "no host mapping table to read (not under Wine)";
    // A ring of the live blocks, allocated before the count starts.
    std::vector<unsigned char*> ring(burst.liveAtOnce);
    std::size_t oldest = 0, count = 0;
    long peakMappings = 0;
    std::size_t wrongContents = 0;
    auto freeOldest = [&] {
        unsigned char* block = ring[oldest];
        const unsigned char mark = block[0];
        const std::size_t size = std::size_t{mark} + 1;
        wrongContents += block[size - 1] != mark;
        delete[] block;
        oldest = (oldest + 1) % ring.size();
        --count;
    };
    const tests::page_heap::PageHeapStats before = Heap().Stats();
    const std::size_t room = PageHeap::kMaxLiveBlocks - before.liveBlocks;
    const auto started = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < burst.total; ++i) {
        // The first and last byte hold the size less one, so that two blocks sharing memory
        // would show.
        const std::size_t size = 1 + i % burst.maxSize;
        auto* block = new unsigned char[size];
        block[0] = block[size - 1] = static_cast<unsigned char>(size - 1);
        ring[(oldest + count) % ring.size()] = block;
        if (++count == burst.liveAtOnce) {
            if (peakMappings == 0) peakMappings = HostMappingCount();
            freeOldest();
        }
    }
    while (count) freeOldest();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const tests::page_heap::PageHeapStats after = Heap().Stats();
    const long mappingsAfter = HostMappingCount();
    std::printf(
        "[ figures  ] %s: %.1f s; host mappings %ld before, %ld at the peak, %ld after; "
        "%zu guarded blocks, %zu from the process heap; %zu in quarantine\n",
        burst.name, seconds, mappingsBefore, peakMappings, mappingsAfter,
        after.guardedAllocations - before.guardedAllocations, after.fallbackAllocations - before.fallbackAllocations,
        after.quarantinedBlocks);

    // The rows either stay within the room left, or hold all their blocks at once.
    const std::size_t guardedAtPeak = std::min(burst.liveAtOnce, room);
    EXPECT_EQ(wrongContents, 0u) << "every block kept what was written into it";
    EXPECT_EQ(after.fallbackAllocations - before.fallbackAllocations, burst.liveAtOnce - guardedAtPeak)
        << "only blocks beyond the live-block bound come from the process heap";
    EXPECT_LE(peakMappings - mappingsBefore, kMappingsPerLiveBlock * static_cast<long>(guardedAtPeak) + kMappingSlack);
    EXPECT_LE(mappingsAfter - mappingsBefore, kMappingSlack) << "freed blocks hold no host mappings";
}

const Burst kBursts[] = {
    {"200,000 blocks, one live at a time", 200000, 1, 256},
    {"200,000 blocks, 10,000 live at a time", 200000, 10000, 256},
    {"40,000 blocks live at once", 40000, 40000, 64},
};

INSTANTIATE_TEST_SUITE_P(Bursts, PageHeapBounds, testing::ValuesIn(kBursts),
                         [](const testing::TestParamInfo<Burst>& info) {
                             return std::to_string(info.param.total) + "_blocks_" +
                                    std::to_string(info.param.liveAtOnce) + "_live";
                         });

}  // namespace
}  // namespace tests::page_heap::test
