/*
 * Prints and flushes each failure at once, and sets a flag that nothing clears.
 */
#include "bench/failures.h"

#include <cstdio>

namespace bench {

namespace {
bool g_failed = false;
}

void Fail(const std::string& what) {
    std::printf("  MEASUREMENT FAILED: %s\n", what.c_str());
    std::fflush(stdout);
    g_failed = true;
}

bool AnyFailed() { return g_failed; }

}  // namespace bench
