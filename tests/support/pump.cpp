/*
 * Alternates message processing with a test of the condition; PumpFor is the same loop with a
 * condition that stays false.
 */
#include "tests/support/pump.h"

#include <windows.h>

#include "framework/application/application.h"

namespace tests {

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        ff::Application->ProcessMessages();
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        // Wakes after 10 ms even without messages, so `done` and the deadline are looked at again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

}  // namespace tests
