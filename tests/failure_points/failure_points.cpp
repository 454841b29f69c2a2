/*
 * Counts how often one thread passes each point and tells the caller of Pass when the armed pass
 * has come. The static methods share one set of file-level state, so there is one session and one
 * armed point at a time. Begin resets the counts but keeps the arming, which is why Arm may come
 * before it.
 */
#include "tests/failure_points/failure_points.h"

#include <windows.h>

#include <cstring>

namespace tests::failure_points {

namespace {
constexpr int kMaxPoints = 64;

const char* const* g_names = nullptr;
int g_count = 0;
long g_passes[kMaxPoints] = {};
DWORD g_thread = 0;  // the counting thread; 0 while no session runs
int g_paused = 0;
PointId g_armed = -1;
long g_armedAt = 0;
bool g_fired = false;
}  // namespace

void FailurePoints::Define(const char* const* names, int count) {
    g_names = names;
    // Points past the 64 counters are cut off: Find does not see them and Pass returns false.
    g_count = count < kMaxPoints ? count : kMaxPoints;
}

int FailurePoints::Count() { return g_count; }

const char* FailurePoints::Name(PointId point) { return point >= 0 && point < g_count ? g_names[point] : "?"; }

PointId FailurePoints::Find(const char* name) {
    for (int i = 0; i < g_count; ++i)
        if (std::strcmp(g_names[i], name) == 0) return i;
    return -1;
}

void FailurePoints::Begin() {
    for (long& p : g_passes) p = 0;
    g_thread = GetCurrentThreadId();
}

void FailurePoints::End() {
    // The counts and g_fired stay readable after the session.
    g_thread = 0;
    g_armed = -1;
}

bool FailurePoints::Counting() { return g_thread != 0; }

void FailurePoints::Arm(PointId point, long k) {
    g_armed = point;
    g_armedAt = k;
    g_fired = false;
}

void FailurePoints::Disarm() { g_armed = -1; }

bool FailurePoints::Fired() { return g_fired; }

bool FailurePoints::Pass(PointId point) {
    if (g_thread == 0 || g_paused || point < 0 || point >= g_count || GetCurrentThreadId() != g_thread) return false;
    const long pass = ++g_passes[point];
    // Armed at 3, passes 1 and 2 succeed, the third fails and the fourth succeeds again.
    if (point != g_armed || pass != g_armedAt) return false;
    g_fired = true;
    return true;
}

long FailurePoints::Passes(PointId point) { return point >= 0 && point < g_count ? g_passes[point] : 0; }

FailurePoints::Pause::Pause() { ++g_paused; }
FailurePoints::Pause::~Pause() { --g_paused; }
bool FailurePoints::Paused() { return g_paused > 0; }

}  // namespace tests::failure_points
