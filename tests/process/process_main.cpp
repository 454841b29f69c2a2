// Entry point of the process tests: GoogleTest, plus --program-dir=DIR (repeatable) for
// the folders holding the programs under test when they do not lie beside the driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "harness/drive/host_paths.h"

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::wstring option = L"--program-dir=";
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg.rfind(option, 0) == 0) {
            harness::drive::AddProgramDir(arg.substr(option.size()));
        } else {
            std::fwprintf(stderr, L"process_tests: unknown argument %ls\n", arg.c_str());
            return 2;
        }
    }
    const int result = RUN_ALL_TESTS();
    // A ctest entry whose filter no longer matches would otherwise pass having run nothing.
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fwprintf(stderr, L"process_tests: the filter selected no test\n");
        return 1;
    }
    return result;
}
