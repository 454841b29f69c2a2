// Colours as a description gives them: an RGB value or, with the high bit set, a system
// colour index.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace ff {

using TColor = std::int32_t;
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | unsigned(index)); }
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);

// The colour a description names (clBtnFace, clRed...); `ok` says whether it knew the name.
TColor ColorFromName(const std::wstring& name, bool& ok);

}  // namespace ff
