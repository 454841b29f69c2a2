#include "tests/support/test_application.h"

#include <cstdlib>

namespace tests {

TestApplication& TestApplication::Get() {
    // Made by the tests' entry point, before any test runs; anything else is a broken run.
    auto* app = dynamic_cast<TestApplication*>(ff::Application);
    if (!app) std::abort();
    return *app;
}

}  // namespace tests
