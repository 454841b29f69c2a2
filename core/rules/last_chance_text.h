// The text of the last-chance box, shown for a failure that escapes the message loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ff::rules {

// Text of the last-chance box: "Exception %s in module %s at %p.\r\n%s%s\r\n".
std::wstring LastChanceText(std::wstring_view className, std::wstring_view moduleName, std::uintptr_t address,
                            std::wstring_view message);

}  // namespace ff::rules
