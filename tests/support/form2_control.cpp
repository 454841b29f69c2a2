/*
 * Maps each of the five controls to its stored name; any other value gives "?".
 */
#include "tests/support/form2_control.h"

namespace tests {

const char* NameOf(Control control) {
    switch (control) {
    case Control::edt1: return "edt1";
    case Control::ck1: return "ck1";
    case Control::edt2: return "edt2";
    case Control::txt1: return "txt1";
    case Control::txt2: return "txt2";
    }
    return "?";
}

}  // namespace tests
