// Faults planted on purpose, for the page heap to catch: each is one access to one block
// (or one delete of it), made either wrongly (after its delete, or outside it) or, on the
// same path, rightly. The wrong one must end the process with the page heap's report, so
// it runs in a child process (page_heap_tests --plant=NAME); the right one runs in the
// test process and must simply return.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tests::page_heap::test {

enum class Access { Read, Write, Delete };

struct PlantedFault {
    const char* name;
    std::size_t size;       // of the block
    std::size_t alignment;  // 0: new unsigned char[size]; else operator new with it
    Access access;
    std::ptrdiff_t offset;     // of the wrong access, from the block's start
    bool afterDelete;          // the wrong access comes after the block's delete
    bool inStaticDestruction;  // the child makes it after main has returned
    unsigned long exitCode;    // the child's, from the page heap
    // The page heap's first line; {block} and {target} stand for the addresses of the
    // block and of the access, which the child announces before it makes the access.
    const char* report;
};

std::span<const PlantedFault> PlantedFaults();
const PlantedFault* FindPlantedFault(std::string_view name);

// Announces the block and the access's address, before the access.
using Announce = void (*)(const void* block, const void* target);

// Runs the fault's path: with `wrong`, the access it names; else the same access on the
// same path while the block is live and inside it (the delete itself, for Access::Delete).
// Returns the byte read or written (0 for Access::Delete); with `wrong` it should not
// return at all.
int RunPlantedFault(const PlantedFault& fault, bool wrong, Announce announce);

}  // namespace tests::page_heap::test
