// Real user input for the window tests: keys and clicks go through the system's input
// queue (SendInput) and reach the program through its own message loop.
#pragma once

#include <windows.h>

#include "send_input.h"

namespace ff {
class TControl;
}

namespace fftest {

// The events themselves are built by the library that drives programs from outside.
using ffdrive::kAlt;
using ffdrive::kCtrl;
using ffdrive::KeyStrokeInputs;
using ffdrive::kNone;
using ffdrive::kShift;
using ffdrive::LeftClickInputs;
using ffdrive::Modifier;

// Presses and releases `vk` with the modifiers held, then runs the loop until the input
// has been handled (including any box it brought up).
void SendKey(WORD vk, unsigned modifiers = kNone);
// The same as posted key messages to the focused window, with the thread's key state set
// for the modifiers (for paths where synthesized hardware input is not wanted).
void PostKey(WORD vk, unsigned modifiers = kNone);
// A left click at the centre of the control (or `x`, `y` inside it), through SendInput.
void Click(ff::TControl& control, int x = -1, int y = -1);
// Runs the loop until the thread's input queue is empty and a little while longer.
void SettleInput();

}  // namespace fftest
