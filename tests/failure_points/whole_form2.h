// Whether a Form2 just built is the whole window, judged through Win32 alone, as the system
// and a user see it: never through the framework's own fields. After a failure point,
// the next construction in the same process must pass it, so that whatever a failure left
// behind in the process (a class registered without its default procedure, a table half
// filled) shows.
#pragma once

#include <windows.h>

#include <string>

namespace tests::failure_points {

// What is wrong with the window `form` as its construction returns it (hidden, with the
// windows of all its controls created), or nothing: first the five windows with their system
// class's behaviour, then the whole-window oracle on the stored description.
std::string WhyNotWholeForm2(HWND form);

}  // namespace tests::failure_points
