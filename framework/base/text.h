// Small text helpers shared by the framework.
#pragma once

#include <cwctype>
#include <string>
#include <string_view>

namespace ff {

// Case-insensitive comparison for identifiers (component, class and property names).
inline bool SameText(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// The order that goes with SameText: texts that SameText calls the same sort as equal, so
// an ordered index of names finds a name in any case.
inline int CompareText(std::wstring_view a, std::wstring_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const std::wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::wstring Utf8ToWide(std::string_view text);
// For the focus trace and the tests' messages, which are narrow.
std::string WideToUtf8(std::wstring_view text);

// The whole file path of a module (null: the program's), however long: the buffer grows
// from `initialSize` characters until the path and its NUL fit, where a fixed buffer would
// keep a path cut short. Empty when the system cannot tell it.
std::wstring ModuleFileName(void* module = nullptr, unsigned initialSize = 260);

}  // namespace ff
