// FF_ASSERT states an invariant: something that holds unless the framework itself is wrong.
// Builds configured with FF_INVARIANTS (./check's) define FF_CHECK_INVARIANTS and check each
// one: a broken invariant prints its condition, file and line, then aborts the process, which
// fails the test that ran into it. Other builds compile the condition away.
#pragma once

#ifdef FF_CHECK_INVARIANTS

#include <cstdio>
#include <cstdlib>

namespace ff {

[[noreturn]] inline void InvariantBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace ff

#define FF_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::ff::InvariantBroken(#condition, __FILE__, __LINE__))

#else

// Unevaluated, so the condition still has to compile and names stay used.
#define FF_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))

#endif
