// Entry point of the page heap's tests. With --plant=NAME the executable is the child that
// makes one planted fault (planted_faults.h) and is expected to be ended by the page heap;
// it announces the addresses first, so the parent can tell the report names them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tests/page_heap/test/planted_faults.h"

namespace {

void AnnounceOnStderr(const void* block, const void* target) {
    std::fprintf(stderr, "planted: block %#llx target %#llx\n",
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(block)),
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(target)));
    std::fflush(stderr);
}

int RunPlanted(const tests::page_heap::test::PlantedFault& fault) {
    tests::page_heap::test::RunPlantedFault(fault, true, &AnnounceOnStderr);
    std::fprintf(stderr, "planted: %s went through without a report\n", fault.name);
    return 0;
}

// Makes the fault after main has returned, while static objects are destroyed.
struct FaultInStaticDestruction {
    const tests::page_heap::test::PlantedFault* fault = nullptr;
    ~FaultInStaticDestruction() {
        if (fault) RunPlanted(*fault);
    }
} faultInStaticDestruction;

}  // namespace

int main(int argc, char** argv) {
    constexpr char kPlant[] = "--plant=";
    if (argc == 2 && std::strncmp(argv[1], kPlant, sizeof kPlant - 1) == 0) {
        const tests::page_heap::test::PlantedFault* fault =
            tests::page_heap::test::FindPlantedFault(argv[1] + sizeof kPlant - 1);
        if (!fault) {
            std::fprintf(stderr, "no planted fault %s\n", argv[1] + sizeof kPlant - 1);
            return 2;
        }
        if (!fault->inStaticDestruction) return RunPlanted(*fault);
        faultInStaticDestruction.fault = fault;
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
