/*
 * Keeps a constant table of memory faults and plays one of them on a freshly allocated block. The
 * run fills the block, announces its addresses, then touches or deletes the target, with the
 * block's own delete placed before or after the touch as the fault asks. The right path goes
 * through the same code with only the offset and the order corrected, so both paths exercise the
 * same allocation and delete forms. Each entry also carries the exit code and report text expected
 * of the wrong path.
 */
#include "tests/page_heap/test/planted_faults.h"

#include <algorithm>
#include <iterator>
#include <new>

// The wrong paths use blocks after their delete on purpose. GCC (12 and later) warns of it;
// clang has no such warning, and would warn of the unknown name instead.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

namespace tests::page_heap::test {
namespace {

constexpr unsigned long kAccessViolation = 0xC0000005;
constexpr unsigned long kHeapCorruption = 0xC0000374;
// Differs from the fill byte at each in-block offset the table writes to, so a write that took
// effect can be told from the fill: offset 8 holds 8 and offset 127 holds 127 beforehand.
constexpr unsigned char kWritten = 0x5A;

// Sizes decide how a fault is found. The 32-byte and the 64-aligned 128-byte blocks end right at
// the guard page, so the first byte past them faults at once; these entries expect an access
// violation. Writes that land on accessible memory, and wrong deletes, are found by a check at
// delete and expect heap corruption.
const PlantedFault kFaults[] = {
    {"write-after-free", 32, 0, Access::Write, 8, true, false, kAccessViolation,
     "page heap: access violation writing {target}: at offset 8 of the freed 32-byte block at {block}, "
     "kept inaccessible in quarantine"},
    {"read-after-free", 32, 0, Access::Read, 0, true, false, kAccessViolation,
     "page heap: access violation reading {target}: at offset 0 of the freed 32-byte block at {block}, "
     "kept inaccessible in quarantine"},
    {"read-after-free-of-a-large-block", 10000, 0, Access::Read, 9000, true, false, kAccessViolation,
     "page heap: access violation reading {target}: at offset 9000 of the freed 10000-byte block at {block}, "
     "kept inaccessible in quarantine"},
    {"write-after-free-after-main", 32, 0, Access::Write, 8, true, true, kAccessViolation,
     "page heap: access violation writing {target}: at offset 8 of the freed 32-byte block at {block}, "
     "kept inaccessible in quarantine"},
    {"write-one-past-the-end", 32, 0, Access::Write, 32, false, false, kAccessViolation,
     "page heap: access violation writing {target}: at offset 32 of the live 32-byte block at {block}, "
     "past its end, in its guard page"},
    {"read-one-past-the-end", 32, 0, Access::Read, 32, false, false, kAccessViolation,
     "page heap: access violation reading {target}: at offset 32 of the live 32-byte block at {block}, "
     "past its end, in its guard page"},
    {"write-one-past-the-end-of-an-aligned-block", 128, 64, Access::Write, 128, false, false, kAccessViolation,
     "page heap: access violation writing {target}: at offset 128 of the live 128-byte block at {block}, "
     "past its end, in its guard page"},
    // 13 bytes leave 3 of slack before the guard page: found at delete instead.
    {"write-one-past-the-end-into-the-slack", 13, 0, Access::Write, 13, false, false, kHeapCorruption,
     "page heap: the live 13-byte block at {block} was written at offset 13, past its end; "
     "found when it was deleted"},
    {"write-one-before-the-start", 32, 0, Access::Write, -1, false, false, kHeapCorruption,
     "page heap: the live 32-byte block at {block} was written at offset -1, before its start; "
     "found when it was deleted"},
    {"delete-twice", 32, 0, Access::Delete, 0, true, false, kHeapCorruption,
     "page heap: delete of {target}: the 32-byte block there was deleted before"},
    {"delete-inside-a-block", 32, 0, Access::Delete, 8, false, false, kHeapCorruption,
     "page heap: delete of {target}, which is not the start of a live block of the page heap"},
};

unsigned char* NewBlock(const PlantedFault& fault) {
    if (fault.alignment)
        return static_cast<unsigned char*>(::operator new (fault.size, std::align_val_t{fault.alignment}));
    return new unsigned char[fault.size];
}

// The delete form has to match the one NewBlock chose, so both branch on the same alignment field.
void DeleteBlock(const PlantedFault& fault, unsigned char* block) {
    if (fault.alignment)
        ::operator delete (block, std::align_val_t{fault.alignment});
    else
        delete[] block;
}

// Volatile, so that the compiler keeps an access it could prove wrong.
int Touch(Access access, unsigned char* target) {
    // A write is read back through the same pointer, so the result is kWritten for a write and the
    // fill byte for a read.
    volatile unsigned char* at = target;
    if (access == Access::Write) *at = kWritten;
    return *at;
}

}  // namespace

std::span<const PlantedFault> PlantedFaults() { return kFaults; }

// Compares the text, not the pointers. The result points into the static table, so it stays valid
// and must not be freed; an unknown name gives null.
const PlantedFault* FindPlantedFault(std::string_view name) {
    const auto found =
        std::find_if(std::begin(kFaults), std::end(kFaults), [name](const PlantedFault& f) { return name == f.name; });
    return found == std::end(kFaults) ? nullptr : found;
}

int RunPlantedFault(const PlantedFault& fault, bool wrong, Announce announce) {
    unsigned char* block = NewBlock(fault);
    // The fill wraps at 256, so the right read at offset 9000 of the large block returns 9000 - 35
    // * 256 = 40.
    for (std::size_t i = 0; i < fault.size; ++i) block[i] = static_cast<unsigned char>(i);
    std::ptrdiff_t offset = fault.offset;
    // Moves the target to the nearest byte inside the block: 32 of 32 becomes 31, 13 of 13 becomes
    // 12, -1 becomes 0, and 8 stays 8. A delete has to get the exact start.
    if (!wrong)
        offset = fault.access == Access::Delete
                     ? 0
                     : std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(fault.size) - 1);
    unsigned char* target = block + offset;
    announce(block, target);

    const bool deleteFirst = wrong && fault.afterDelete;
    if (deleteFirst) DeleteBlock(fault, block);
    // For a double delete the target equals the block, so this is the second delete. The early
    // return keeps a right delete from being followed by another one below.
    if (fault.access == Access::Delete) {
        DeleteBlock(fault, target);
        return 0;
    }
    const int seen = Touch(fault.access, target);
    // Writes into the slack or before the start do not fault by themselves; this delete is where
    // they are found.
    if (!deleteFirst) DeleteBlock(fault, block);
    return seen;
}

}  // namespace tests::page_heap::test
