// Linked into the mended program only: before the program's first step, the mended class
// takes the stored class name, so the unchanged description creates it for ck1.
#include "app/mended/mended_check_box.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    ff::RegisterMendedCheckBox();
    return true;
}();
}  // namespace
