// Running the application's own message loop from a test until something has happened.
#pragma once

#include <functional>

namespace tests {

// Turns the application's loop (ProcessMessages) until `done` holds or `timeoutMs` has
// passed; returns whether it holds.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Turns the loop for a while, for effects that have no observable end.
void PumpFor(int ms);

}  // namespace tests
