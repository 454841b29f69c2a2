// Entry point of the in-process window tests: one application object for the whole run,
// as in the program, then GoogleTest.
#include <gtest/gtest.h>

#include "tests/support/test_application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ff::Application = new tests::TestApplication();
    ff::Application->Initialize();
    ff::Application->SetMainFormOnTaskBar(true);
    const int result = RUN_ALL_TESTS();
    delete ff::Application;
    return result;
}
