/*
 * Looks a colour name up in a short fixed table, comparing with SameText, and hands back its
 * value.
 */
#include "framework/color.h"

#include <utility>

#include "framework/text.h"

namespace ff {

TColor ColorFromName(const std::wstring& name, bool& ok) {
    // Red is the low byte, as in COLORREF: clRed is 0x0000FF.
    static const std::pair<const wchar_t*, TColor> names[] = {
        {L"clBlack", 0x000000},          {L"clWhite", 0xFFFFFF},    {L"clRed", 0x0000FF},
        {L"clGreen", 0x008000},          {L"clBlue", 0xFF0000},     {L"clGray", 0x808080},
        {L"clWindowText", clWindowText}, {L"clBtnFace", clBtnFace}, {L"clWindow", clWindow},
        {L"clBtnText", clBtnText},
    };
    for (auto& [n, v] : names)
        if (SameText(n, name)) {
            ok = true;
            return v;
        }
    // 0 is also clBlack, so only `ok` marks an unknown name.
    ok = false;
    return 0;
}

}  // namespace ff
