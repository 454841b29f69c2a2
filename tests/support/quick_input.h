// Real input (SendInput) for long runs of keys and clicks. Where SendKey and Click wait a
// fixed grace period after the input, these wait exactly as long as it takes: until the
// loop has taken every event they sent from the thread's queue and nothing is left waiting,
// so a thousand steps cost seconds, not minutes.
#pragma once

#include <windows.h>

#include <vector>

#include "input.h"

namespace ff {
class TControl;
}

namespace fftest {

// Presses and releases `vk` with the modifiers held. False when the loop had not taken
// all of it from the queue within `timeoutMs`.
bool KeyNow(WORD vk, unsigned modifiers = kNone, int timeoutMs = 3000);
// The same with the events made beforehand (KeyStrokeInputs): it allocates nothing, for a
// caller that counts the program's allocations while the keys are handled.
bool KeyEventsNow(const std::vector<INPUT>& events, int timeoutMs = 3000);
// A left click inside the control. Successive clicks land in turn at three points a quarter
// of the control's width apart, beyond the double-click distance, so two clicks in a row
// are never merged into a double-click.
bool ClickNow(ff::TControl& control, int timeoutMs = 3000);
// Handles everything now waiting in the thread's queue (sent, posted and input messages).
void DrainQueue();

}  // namespace fftest
