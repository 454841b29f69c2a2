#include "framework/base/font.h"

#include "core/exceptions.h"
#include "core/rules/scaling.h"
#include "framework/base/replace_value.h"
#include "framework/base/screen.h"
#include "framework/base/text.h"

namespace ff {

void TFont::SetName(std::wstring name) {
    if (ReplaceValue(name_, std::move(name))) Changed();
}
void TFont::SetHeight(int height) {
    if (ReplaceValue(height_, height)) Changed();
}
void TFont::SetCharset(int charset) {
    if (ReplaceValue(charset_, charset)) Changed();
}
void TFont::SetColor(TColor color) {
    if (ReplaceValue(color_, color)) Changed();
}
void TFont::SetStyle(TFontStyles style) {
    if (ReplaceValue(style_, style)) Changed();
}

void TFont::Assign(const TFont& other) {
    if (SameAs(other)) return;
    name_ = other.name_;
    height_ = other.height_;
    charset_ = other.charset_;
    color_ = other.color_;
    style_ = other.style_;
    Changed();
}

bool TFont::SameAs(const TFont& other) const {
    return SameText(name_, other.name_) && height_ == other.height_ && charset_ == other.charset_ &&
           color_ == other.color_ && style_ == other.style_;
}

void TFont::Changed() {
    handle_.reset();
    if (OnChange) OnChange();
}

HFONT TFont::Handle() const {
    if (!handle_) {
        LOGFONTW lf{};
        lf.lfHeight = height_;
        lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style_ & fsItalic) ? TRUE : FALSE;
        lf.lfUnderline = (style_ & fsUnderline) ? TRUE : FALSE;
        lf.lfStrikeOut = (style_ & fsStrikeOut) ? TRUE : FALSE;
        lf.lfCharSet = static_cast<BYTE>(charset_);
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH;
        wcsncpy_s(lf.lfFaceName, name_.c_str(), _TRUNCATE);
        handle_.reset(CreateFontIndirectW(&lf));
        // Given no font, a window draws in the system's and measures in it: a failure of
        // whoever asked, never a window that says it was built in this font.
        if (!handle_) throw EOutOfResources(L"Cannot create the font " + name_ + L": out of system resources");
    }
    return handle_.get();
}

namespace {
// The face the system gives dialogs. The setting is read once per process, as a running
// program sees it; only an answer that it is missing is kept as well (the classic dialog
// face then), not a read that failed, which the next form tries again.
std::wstring DialogFaceName() {
    static std::wstring kept;
    if (!kept.empty()) return kept;
    wchar_t face[LF_FACESIZE] = {};
    DWORD size = sizeof(face);
    const LSTATUS read =
        RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                     L"MS Shell Dlg 2", RRF_RT_REG_SZ, nullptr, face, &size);
    std::wstring name = read == ERROR_SUCCESS && face[0] ? face : L"MS Sans Serif";
    if (read == ERROR_SUCCESS || read == ERROR_FILE_NOT_FOUND) kept = name;
    return name;
}
}  // namespace

TFont DefaultWindowFont() {
    TFont f;
    f.SetName(DialogFaceName());
    f.SetHeight(-rules::MulDiv(8, ScreenPixelsPerInch(), 72));
    f.SetCharset(DEFAULT_CHARSET);
    f.SetColor(clWindowText);
    f.SetStyle(0);
    return f;
}

std::optional<int> CharsetFromName(const std::wstring& name) {
    static const std::pair<const wchar_t*, int> names[] = {
        {L"ANSI_CHARSET", ANSI_CHARSET},
        {L"DEFAULT_CHARSET", DEFAULT_CHARSET},
        {L"SYMBOL_CHARSET", SYMBOL_CHARSET},
        {L"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
        {L"GB2312_CHARSET", GB2312_CHARSET},
        {L"HANGEUL_CHARSET", HANGEUL_CHARSET},
        {L"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
        {L"OEM_CHARSET", OEM_CHARSET},
        {L"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
        {L"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
        {L"GREEK_CHARSET", GREEK_CHARSET},
        {L"TURKISH_CHARSET", TURKISH_CHARSET},
        {L"BALTIC_CHARSET", BALTIC_CHARSET},
        {L"MAC_CHARSET", MAC_CHARSET},
        {L"JOHAB_CHARSET", JOHAB_CHARSET},
        {L"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
        {L"HEBREW_CHARSET", HEBREW_CHARSET},
        {L"ARABIC_CHARSET", ARABIC_CHARSET},
        {L"THAI_CHARSET", THAI_CHARSET},
    };
    for (auto& [n, v] : names)
        if (SameText(n, name)) return v;
    return std::nullopt;
}

}  // namespace ff
