#include "harness/drive/polling.h"

#include <chrono>

namespace harness::drive {

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD pollMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Tested before the clock is read, so even a zero timeout gets one look.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        Sleep(pollMs);
    }
}

}  // namespace harness::drive
