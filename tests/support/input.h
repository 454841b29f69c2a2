// Real user input for the window tests: keys and clicks go through the system's input
// queue (SendInput) and reach the program through its own message loop. Each call waits
// exactly as long as the input takes: until the loops of this thread (the program's own or
// a box's) have taken every event it sent from the queue and nothing is left waiting, so a
// thousand steps cost seconds, not minutes.
#pragma once

#include <windows.h>

#include <vector>

#include "harness/drive/send_input.h"

namespace ff {
class TControl;
}

namespace tests {

// The events themselves are built by the library that drives programs from outside.
using harness::drive::kAlt;
using harness::drive::kCtrl;
using harness::drive::KeyStrokeInputs;
using harness::drive::kNone;
using harness::drive::kShift;
using harness::drive::LeftClickInputs;
using harness::drive::Modifier;

// Presses and releases `vk` with the modifiers held. False when the loop had not taken
// all of it from the queue within `timeoutMs`.
bool SendKey(WORD vk, unsigned modifiers = kNone, int timeoutMs = 3000);
// The same with the events made beforehand (KeyStrokeInputs): it allocates nothing, for a
// caller that counts the program's allocations while the keys are handled.
bool SendKeyEvents(const std::vector<INPUT>& events, int timeoutMs = 3000);
// A left click inside the control. Successive clicks land in turn at three points a quarter
// of the control's width apart, beyond the double-click distance, so two clicks in a row
// are never merged into a double-click.
bool Click(ff::TControl& control, int timeoutMs = 3000);
// Handles everything now waiting in the thread's queue (sent, posted and input messages),
// such as input sent by hand with SendInput.
void SettleInput();

}  // namespace tests
