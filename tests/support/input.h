// Real user input for the window tests: keys and clicks go through the system's input
// queue (SendInput) and reach the program through its own message loop.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

namespace ff { class TControl; }

namespace fftest {

enum Modifier : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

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

// The events of one key stroke with the modifiers held around it, for SendInput.
std::vector<INPUT> KeyStrokeInputs(WORD vk, unsigned modifiers);
// The events of a left click at a screen point: move, press, release.
std::array<INPUT, 3> LeftClickInputs(POINT screenPoint);

}  // namespace fftest
