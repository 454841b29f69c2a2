// The application's title, as the program file's name gives it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ff::rules {

// Application title from the program file's full path: text after the last backslash,
// cut before the first full stop, everything after the first character lower-cased by
// `lower` (the system's lower-casing on Windows).
std::wstring TitleFromModulePath(std::wstring_view path, const std::function<void(std::wstring&)>& lower);

}  // namespace ff::rules
