// Colours as a description gives them: an RGB value or, with the high bit set, a system
// colour index.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ff {

using TColor = std::int32_t;
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | unsigned(index)); }
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);

// The colour a description names (clBtnFace, clInfoBk, clRed...), or nothing for a name it
// does not know.
std::optional<TColor> ColorFromName(const std::wstring& name);
// The colour a description gives as a number: an RGB value, $000000 to $FFFFFF. Nothing for
// any other number. A system colour is given by its name alone: as a number it would be
// negative (the high bit set), and a negative number with any of its low bytes (-1 read as
// index 255) could name an index the system has no brush for.
std::optional<TColor> ColorFromNumber(long long number);

// Whether the colour stands for a system colour index rather than an RGB value.
constexpr bool IsSystemColor(TColor color) { return (static_cast<std::uint32_t>(color) & 0x80000000u) != 0; }
constexpr int SystemColorIndex(TColor color) { return static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu); }

// The RGB value the colour shows as now: a system colour as the system answers it.
COLORREF ColorToRGB(TColor color);

}  // namespace ff
