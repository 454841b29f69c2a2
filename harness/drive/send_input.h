// Real input, as from the keyboard and the mouse: events for SendInput, which go through
// the system's input queue to whichever window has the focus or lies under the pointer,
// in this process or another.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

namespace harness::drive {

enum Modifier : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// The virtual keys of the modifiers, in the order they are pressed.
std::vector<WORD> ModifierKeys(unsigned modifiers);
// The events of one key stroke with the modifiers held around it.
std::vector<INPUT> KeyStrokeInputs(WORD vk, unsigned modifiers);
// The events of a left click at a screen point: move, press, release.
std::array<INPUT, 3> LeftClickInputs(POINT screenPoint);

// Sends one key stroke; returns at once, whoever handles it.
void SendKeyStroke(WORD vk, unsigned modifiers = kNone);
// Moves the pointer to a screen point, lets it arrive, then clicks the left button.
void ClickAt(POINT screenPoint);
// ClickAt the middle of `wnd`.
void ClickCenter(HWND wnd);

// Makes `wnd` the foreground window from this process; true when the system agrees.
bool MakeForeground(HWND wnd);

}  // namespace harness::drive
