// The controls of Form2 as the system sees them from outside: child windows found by
// window class and, for the two edit boxes and the two texts, by their place.
#pragma once

#include <windows.h>

namespace harness::drive {

struct Form2Windows {
    HWND form = nullptr;
    HWND edt1 = nullptr, edt2 = nullptr, ck1 = nullptr, txt1 = nullptr, txt2 = nullptr;
};

Form2Windows FindForm2Windows(HWND form);

}  // namespace harness::drive
