// Fonts as the description gives them: a face name, character set, colour, style and a
// negative pixel height.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/base/color.h"
#include "framework/base/win32_handles.h"

namespace ff {

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont {
public:
    std::wstring Name() const { return name_; }
    int Height() const { return height_; }
    int Charset() const { return charset_; }
    TColor Color() const { return color_; }
    TFontStyles Style() const { return style_; }

    void SetName(std::wstring name);
    void SetHeight(int height);
    void SetCharset(int charset);
    void SetColor(TColor color);
    void SetStyle(TFontStyles style);
    void Assign(const TFont& other);
    bool SameAs(const TFont& other) const;

    // Created on first use and re-created after a change.
    HFONT Handle() const;

    // Called after every change of an attribute.
    std::function<void()> OnChange;

private:
    void Changed();

    std::wstring name_ = L"Tahoma";
    int height_ = -11;
    int charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
    mutable UniqueFont handle_;
};

// The face and height a new window starts with: the system's dialog face at 8 points.
TFont DefaultWindowFont();

// The character set a description names (ANSI_CHARSET...), or nothing for a name it does
// not know.
std::optional<int> CharsetFromName(const std::wstring& name);

}  // namespace ff
