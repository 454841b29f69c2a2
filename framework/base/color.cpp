/*
 * Turns a colour from a description, given as a name or a number, into a TColor, and a TColor into
 * the RGB value to paint with. Both readers answer an empty optional for input they refuse, so
 * black, whose value is 0, stays distinct from a failure. A system colour is held as its index
 * under the high bit until ColorToRGB looks it up.
 */
#include "framework/base/color.h"

#include <utility>

#include "framework/base/text.h"

namespace ff {

std::optional<TColor> ColorFromName(const std::wstring& name) {
    // Every system colour index that GetSysColor answers, by its name, and the sixteen
    // basic colours as RGB values (red in the low byte).
    static const std::pair<const wchar_t*, TColor> names[] = {
        {L"clScrollBar", SystemColor(COLOR_SCROLLBAR)},
        {L"clBackground", SystemColor(COLOR_BACKGROUND)},
        {L"clActiveCaption", SystemColor(COLOR_ACTIVECAPTION)},
        {L"clInactiveCaption", SystemColor(COLOR_INACTIVECAPTION)},
        {L"clMenu", SystemColor(COLOR_MENU)},
        {L"clWindow", SystemColor(COLOR_WINDOW)},
        {L"clWindowFrame", SystemColor(COLOR_WINDOWFRAME)},
        {L"clMenuText", SystemColor(COLOR_MENUTEXT)},
        {L"clWindowText", SystemColor(COLOR_WINDOWTEXT)},
        {L"clCaptionText", SystemColor(COLOR_CAPTIONTEXT)},
        {L"clActiveBorder", SystemColor(COLOR_ACTIVEBORDER)},
        {L"clInactiveBorder", SystemColor(COLOR_INACTIVEBORDER)},
        {L"clAppWorkSpace", SystemColor(COLOR_APPWORKSPACE)},
        {L"clHighlight", SystemColor(COLOR_HIGHLIGHT)},
        {L"clHighlightText", SystemColor(COLOR_HIGHLIGHTTEXT)},
        {L"clBtnFace", SystemColor(COLOR_BTNFACE)},
        {L"clBtnShadow", SystemColor(COLOR_BTNSHADOW)},
        {L"clGrayText", SystemColor(COLOR_GRAYTEXT)},
        {L"clBtnText", SystemColor(COLOR_BTNTEXT)},
        {L"clInactiveCaptionText", SystemColor(COLOR_INACTIVECAPTIONTEXT)},
        {L"clBtnHighlight", SystemColor(COLOR_BTNHIGHLIGHT)},
        {L"cl3DDkShadow", SystemColor(COLOR_3DDKSHADOW)},
        {L"cl3DLight", SystemColor(COLOR_3DLIGHT)},
        {L"clInfoText", SystemColor(COLOR_INFOTEXT)},
        {L"clInfoBk", SystemColor(COLOR_INFOBK)},
        {L"clHotLight", SystemColor(COLOR_HOTLIGHT)},
        {L"clGradientActiveCaption", SystemColor(COLOR_GRADIENTACTIVECAPTION)},
        {L"clGradientInactiveCaption", SystemColor(COLOR_GRADIENTINACTIVECAPTION)},
        {L"clMenuHighlight", SystemColor(COLOR_MENUHILIGHT)},
        {L"clMenuBar", SystemColor(COLOR_MENUBAR)},
        {L"clBlack", 0x000000},
        {L"clMaroon", 0x000080},
        {L"clGreen", 0x008000},
        {L"clOlive", 0x008080},
        {L"clNavy", 0x800000},
        {L"clPurple", 0x800080},
        {L"clTeal", 0x808000},
        {L"clGray", 0x808080},
        {L"clSilver", 0xC0C0C0},
        {L"clRed", 0x0000FF},
        {L"clLime", 0x00FF00},
        {L"clYellow", 0x00FFFF},
        {L"clBlue", 0xFF0000},
        {L"clFuchsia", 0xFF00FF},
        {L"clAqua", 0xFFFF00},
        {L"clWhite", 0xFFFFFF},
    };
    // A linear search in table order: the first name SameText accepts wins. clBtnFace, for
    // example, gives 0x8000000F, index 15 under the high bit.
    for (auto& [n, v] : names)
        if (SameText(n, name)) return v;
    return std::nullopt;
}

// Both ends are included: 16777215 (0xFFFFFF) is white, 16777216 is refused. The range is tested
// on the long long, before the narrowing cast could drop high bits.
std::optional<TColor> ColorFromNumber(long long number) {
    if (number >= 0 && number <= 0xFFFFFF) return static_cast<TColor>(number);
    return std::nullopt;
}

COLORREF ColorToRGB(TColor color) {
    // Asked anew at each call, so a changed colour scheme shows in the next answer.
    if (IsSystemColor(color)) return GetSysColor(SystemColorIndex(color));
    // Clears bits 24 to 30, which a TColor can carry without being a system colour: 0x010000FF
    // becomes 0x0000FF, red.
    return static_cast<COLORREF>(color) & 0xFFFFFFu;
}

}  // namespace ff
