// What the page heap knows about an address of its arena: the fault report asks it through
// a function handed over at installation, so the report does not depend on the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tests::page_heap {

struct PageHeapPlace {
    enum class Kind { Outside, FreePage, LiveBlock, FreedBlock };
    Kind kind = Kind::Outside;
    std::uintptr_t block = 0;  // start of the block the address belongs to
    std::size_t size = 0;      // bytes asked for by that block
};

using DescribeAddress = PageHeapPlace (*)(std::uintptr_t address) noexcept;

}  // namespace tests::page_heap
