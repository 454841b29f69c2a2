// Waiting for another process: there is nothing to wait on but its visible state, so poll.
#pragma once

#include <windows.h>

#include <functional>

namespace harness::drive {

// Polls `done` every `pollMs` until it holds or `timeoutMs` have passed; whether it holds.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD pollMs = 5);

}  // namespace harness::drive
