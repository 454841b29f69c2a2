// How the navigation model's inputs are played as real input: a key with the modifiers
// held, or a click on ck1 or into edt1.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/input.h"
#include "tests/support/navigation_model.h"

namespace tests {

struct Stroke {
    enum class Kind { kKey, kClickCk1, kClickEdt1 };
    Kind kind = Kind::kKey;
    WORD vk = 0;
    unsigned modifiers = kNone;
};

Stroke StrokeOf(model::Input input);

// "Tab", "CtrlShiftTab", "AltLeft", "ClickCk1": a name made of letters only (a test's name).
std::string StrokeName(const Stroke& stroke);

}  // namespace tests
