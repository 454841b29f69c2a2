// The failure points of a test build: every call of a counted system function and every
// allocation is a point. A session counts the points one thread passes; armed with a point
// and a number k, the k-th pass of that point fails.
//
// Nothing here allocates on the counting path: the allocation hook calls it.
#pragma once

#include <cstddef>

namespace tests::failure_points {

// Point ids: the counted system functions (system_calls.h) come first, then the allocation.
using PointId = int;

class FailurePoints {
public:
    // Names the points: `names[i]` is point i; the table must outlive the program.
    static void Define(const char* const* names, int count);
    static int Count();
    static const char* Name(PointId point);
    // The point called `name`, or -1.
    static PointId Find(const char* name);

    // Counting runs on the calling thread only, from zero, until End.
    static void Begin();
    static void End();
    static bool Counting();
    // Arms the k-th pass (k >= 1) of `point` to fail, for the next session (End disarms).
    static void Arm(PointId point, long k);
    static void Disarm();
    // Whether the point armed last has failed.
    static bool Fired();

    // Counts a pass of `point`; true when it is the one to fail.
    static bool Pass(PointId point);
    // Passes of `point` since Begin.
    static long Passes(PointId point);

    // While one lives, the counting thread's passes are neither counted nor failed: the
    // test's own look at the program in the middle of a session.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };
    static bool Paused();

    // Counts from its start to its end (Begin and End).
    class Session {
    public:
        Session() { Begin(); }
        ~Session() { End(); }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
    };
};

}  // namespace tests::failure_points
