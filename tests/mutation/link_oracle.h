// The last stored value of a property holds: a check box's link items after reading are
// exactly those its last stored LinkedControls describes. Seen from outside, this catches
// a reader that lets an earlier, cleared list reach the items of a later one.
#pragma once

#include <string>

#include "core/description/tree.h"
#include "framework/controls/form.h"

namespace tests {

// Empty when every check box of `root` has the links its description gives it; else the
// first difference ("ck1: item 0 links edt2, the description none").
std::string LinkProblem(ff::TForm& form, const ff::description::Object& root);

}  // namespace tests
