// What the lab refuses in a description before it builds anything of it: the window it
// asks for could not be made as described, or would take more of the system than a
// window may. Each refusal names the object it comes from by its place in the text.
#pragma once

#include <optional>
#include <string>

#include "core/description/tree.h"

namespace ff::lab {

// Objects a description may hold, the form included. Each control takes one window and
// up to three drawing objects (its font, a brush for its own colour, the check mark's
// image): 2,000 objects stay well under Windows' quota of 10,000 windows and 10,000
// drawing objects per process, and under the 30,000 windows at which Wine's server gave
// up, with room left for the boxes the program shows.
inline constexpr std::size_t kMaxObjects = 2000;

// Why the description cannot be built, starting "Line N, column M: ", or nothing. Runs once
// the application object exists, so that its own window class is among those taken.
std::optional<std::wstring> RefusalBeforeBuilding(const ff::description::Object& root);

}  // namespace ff::lab
