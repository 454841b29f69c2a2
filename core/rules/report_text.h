// The text of the error box that reports a failure.
#pragma once

#include <string>
#include <string_view>

namespace ff::rules {

// Text of the error box: the message, with a full stop added when its last UTF-16 code unit
// sorts above '.' (0x2E).
std::wstring ReportText(std::wstring_view message);

}  // namespace ff::rules
