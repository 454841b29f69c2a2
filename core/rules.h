// The small pure rules of the framework, kept free of the platform so they can be tested
// and fuzzed natively.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ff::rules {

// Application title from the program file's full path: text after the last backslash,
// cut before the first full stop, everything after the first character lower-cased by
// `lower` (the system's lower-casing on Windows).
std::wstring TitleFromModulePath(std::wstring_view path,
                                 const std::function<void(std::wstring&)>& lower);

// Text of the error box: the message, with a full stop added when its last UTF-16 code unit
// sorts above '.' (0x2E).
std::wstring ReportText(std::wstring_view message);

// Text of the last-chance box: "Exception %s in module %s at %p.\r\n%s%s\r\n".
std::wstring LastChanceText(std::wstring_view className, std::wstring_view moduleName,
                            std::uintptr_t address, std::wstring_view message);

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0 or the
// result does not fit (the system's MulDiv).
int MulDiv(int a, int b, int c);

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Bounds&) const = default;
};

// Load-time scaling of a control's stored bounds by m/d, keeping right and bottom edges
// on the scaled grid.
Bounds ScaleBounds(const Bounds& b, int m, int d);

// Link options of a linked control, as bits by ordinal.
enum LinkOption : unsigned {
    loLinkChecked = 1u << 0,
    loLinkEnabled = 1u << 1,
    loInvertChecked = 1u << 2,
    loInvertEnabled = 1u << 3,
    loForceFocus = 1u << 4,
};
using LinkOptions = unsigned;

// Whether a linked control is enabled, given the check box's enabled and checked states.
bool CheckLinkControlEnabled(bool enabled, bool checked, LinkOptions options);

}  // namespace ff::rules
