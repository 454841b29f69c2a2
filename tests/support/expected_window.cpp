/*
 * Works out, from a parsed form description alone, the window that should appear on this screen:
 * positions, sizes, fonts, colours and states. ExpectWindow fills the form's defaults, has a
 * Reader apply the stored properties to the form and then to its controls, and afterwards scales
 * for the screen and settles whatever follows a parent or a font. What the Reader has no rule for
 * goes into the form's unjudged list instead of stopping the work. Fonts are measured on the real
 * screen, so the numbers depend on the machine. LinkedControlEnabled stands apart as a truth table
 * for linked check boxes.
 */
#include "tests/support/expected_window.h"

#include <cwctype>
#include <span>
#include <utility>

#include "core/rules/link_rule.h"
#include "framework/base/text.h"
#include "framework/base/win32_handles.h"

namespace tests {

using ff::description::Object;
using ff::description::Property;
using ff::description::Value;

namespace {

// Names compare without regard to case, so clbtnface and clBtnFace are one name.
bool Same(const std::wstring& a, const wchar_t* b) { return _wcsicmp(a.c_str(), b) == 0; }

// The top bit marks a system colour index, as against a plain blue-green-red value; ShownColor
// tells the two apart by it.
constexpr StoredColor System(int index) { return 0x80000000u | static_cast<unsigned>(index); }

// Every colour name a description may use: the system colours by their index and the
// sixteen basic colours as blue-green-red values.
const std::pair<const wchar_t*, StoredColor> kColorNames[] = {
    {L"clScrollBar", System(COLOR_SCROLLBAR)},
    {L"clBackground", System(COLOR_BACKGROUND)},
    {L"clActiveCaption", System(COLOR_ACTIVECAPTION)},
    {L"clInactiveCaption", System(COLOR_INACTIVECAPTION)},
    {L"clMenu", System(COLOR_MENU)},
    {L"clWindow", System(COLOR_WINDOW)},
    {L"clWindowFrame", System(COLOR_WINDOWFRAME)},
    {L"clMenuText", System(COLOR_MENUTEXT)},
    {L"clWindowText", System(COLOR_WINDOWTEXT)},
    {L"clCaptionText", System(COLOR_CAPTIONTEXT)},
    {L"clActiveBorder", System(COLOR_ACTIVEBORDER)},
    {L"clInactiveBorder", System(COLOR_INACTIVEBORDER)},
    {L"clAppWorkSpace", System(COLOR_APPWORKSPACE)},
    {L"clHighlight", System(COLOR_HIGHLIGHT)},
    {L"clHighlightText", System(COLOR_HIGHLIGHTTEXT)},
    {L"clBtnFace", System(COLOR_BTNFACE)},
    {L"clBtnShadow", System(COLOR_BTNSHADOW)},
    {L"clGrayText", System(COLOR_GRAYTEXT)},
    {L"clBtnText", System(COLOR_BTNTEXT)},
    {L"clInactiveCaptionText", System(COLOR_INACTIVECAPTIONTEXT)},
    {L"clBtnHighlight", System(COLOR_BTNHIGHLIGHT)},
    {L"cl3DDkShadow", System(COLOR_3DDKSHADOW)},
    {L"cl3DLight", System(COLOR_3DLIGHT)},
    {L"clInfoText", System(COLOR_INFOTEXT)},
    {L"clInfoBk", System(COLOR_INFOBK)},
    {L"clHotLight", System(COLOR_HOTLIGHT)},
    {L"clGradientActiveCaption", System(COLOR_GRADIENTACTIVECAPTION)},
    {L"clGradientInactiveCaption", System(COLOR_GRADIENTINACTIVECAPTION)},
    {L"clMenuHighlight", System(COLOR_MENUHILIGHT)},
    {L"clMenuBar", System(COLOR_MENUBAR)},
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

// These values must stay within 0 to 255, because Logical() narrows the charset to a byte.
const std::pair<const wchar_t*, int> kCharsetNames[] = {
    {L"ANSI_CHARSET", 0},      {L"DEFAULT_CHARSET", 1},    {L"SYMBOL_CHARSET", 2},
    {L"MAC_CHARSET", 77},      {L"SHIFTJIS_CHARSET", 128}, {L"HANGEUL_CHARSET", 129},
    {L"JOHAB_CHARSET", 130},   {L"GB2312_CHARSET", 134},   {L"CHINESEBIG5_CHARSET", 136},
    {L"GREEK_CHARSET", 161},   {L"TURKISH_CHARSET", 162},  {L"VIETNAMESE_CHARSET", 163},
    {L"HEBREW_CHARSET", 177},  {L"ARABIC_CHARSET", 178},   {L"BALTIC_CHARSET", 186},
    {L"RUSSIAN_CHARSET", 204}, {L"THAI_CHARSET", 222},     {L"EASTEUROPE_CHARSET", 238},
    {L"OEM_CHARSET", 255},
};

// Reads one description the way the rules read it, noting what it cannot judge.
class Reader {
public:
    // Keeps a reference, so the form must outlive the reader. Nested Control calls all append to
    // the same unjudged list.
    explicit Reader(ExpectedForm& form) : form_(form) {}

    // Gives entries such as "Form2.Caption: a value these rules do not know". An entry does not
    // stop the reading; the properties after it are still applied.
    void Note(const std::wstring& object, const Property& p, const std::string& why) {
        form_.unjudged.push_back(ff::WideToUtf8(object + L"." + p.name) + ": " + why);
    }
    // Accepts the identifiers True and False only, not 1 or 0. On failure `out` keeps its former
    // value, so the default survives a bad line.
    bool Bool(const Value& v, bool& out) {
        if (v.kind != Value::Kind::Identifier) return false;
        if (Same(v.text, L"True"))
            out = true;
        else if (Same(v.text, L"False"))
            out = false;
        else
            return false;
        return true;
    }
    bool Int(const Value& v, int& out) {
        if (v.kind != Value::Kind::Integer) return false;
        out = static_cast<int>(v.integer);
        return true;
    }
    bool Text(const Value& v, std::wstring& out) {
        if (v.kind != Value::Kind::String) return false;
        out = v.text;
        return true;
    }
    // The result is the name's position in the list, so callers must give the names in the order
    // of their numeric values: with taLeftJustify, taRightJustify, taCenter, the last gives 2. An
    // unknown name leaves `out` alone.
    bool Enum(const Value& v, std::initializer_list<const wchar_t*> names, int& out) {
        if (v.kind != Value::Kind::Identifier) return false;
        int i = 0;
        for (const wchar_t* n : names) {
            if (Same(v.text, n)) {
                out = i;
                return true;
            }
            ++i;
        }
        return false;
    }
    // A name of `table`, or a number.
    template <class T, size_t N>
    bool Named(const Value& v, const std::pair<const wchar_t*, T> (&table)[N], T& out) {
        // A number is taken as it stands, without a check that the table holds it.
        if (v.kind == Value::Kind::Integer) {
            out = static_cast<T>(v.integer);
            return true;
        }
        if (v.kind != Value::Kind::Identifier) return false;
        for (const auto& [n, value] : table)
            if (Same(v.text, n)) {
                out = value;
                return true;
            }
        return false;
    }
    bool Color(const Value& v, StoredColor& out) { return Named(v, kColorNames, out); }
    bool Charset(const Value& v, int& out) { return Named(v, kCharsetNames, out); }
    // Each name owns the bit of its position: with the font styles, [fsBold, fsUnderline] gives 1
    // | 4 = 5. An empty set succeeds with 0, and a repeated member changes nothing. An unknown
    // member fails the whole set, leaving in `out` the bits of the members before it.
    bool Set(const Value& v, std::span<const wchar_t* const> names, unsigned& out) {
        if (v.kind != Value::Kind::Set) return false;
        out = 0;
        for (const std::wstring& m : v.members) {
            unsigned bit = 1, found = 0;
            for (const wchar_t* n : names) {
                if (Same(m, n)) found = bit;
                bit <<= 1;
            }
            if (!found) return false;
            out |= found;
        }
        return true;
    }

    // A font attribute "<prefix>.X": false when the name is none of them; `ok` says
    // whether its value was understood.
    bool FontProperty(ExpectedFont& font, const std::wstring& attribute, const Value& v, bool& ok) {
        if (Same(attribute, L"Name"))
            ok = Text(v, font.face);
        else if (Same(attribute, L"Height"))
            ok = Int(v, font.height);
        else if (Same(attribute, L"Charset"))
            ok = Charset(v, font.charset);
        else if (Same(attribute, L"Color"))
            ok = Color(v, font.color);
        else if (Same(attribute, L"Style")) {
            // The masks below depend on the order of `styles`; reordering one without the other
            // would swap the styles silently.
            unsigned style = 0;
            const wchar_t* const styles[] = {L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut"};
            ok = Set(v, styles, style);
            font.bold = style & 1;
            font.italic = style & 2;
            font.underline = style & 4;
            font.strikeOut = style & 8;
        } else {
            return false;
        }
        return true;
    }

    // What every control and the form read alike; false when `p` is none of them.
    bool Common(ExpectedControl& c, const ExpectedFont* parentFont, const Property& p) {
        // Width and Height are left out for the form because there they mean the outer size, which
        // FormProperty must see to record it. Matching them here would hide them from it.
        const Value& v = p.value;
        bool ok = true;
        if (Same(p.name, L"Left"))
            ok = Int(v, c.left);
        else if (Same(p.name, L"Top"))
            ok = Int(v, c.top);
        else if (Same(p.name, L"Width") && c.kind != ControlKind::kForm)
            ok = Int(v, c.width);
        else if (Same(p.name, L"Height") && c.kind != ControlKind::kForm)
            ok = Int(v, c.height);
        else if (Same(p.name, L"Visible"))
            ok = Bool(v, c.visible);
        else if (Same(p.name, L"Enabled"))
            ok = Bool(v, c.enabled);
        else if (Same(p.name, L"TabOrder"))
            ok = Int(v, c.storedTabOrder);
        else if (Same(p.name, L"TabStop"))
            ok = Bool(v, c.tabStop);
        else if (Same(p.name, L"Color")) {
            ok = Color(v, c.color);
            // Order in the description counts: a ParentColor = True after this line turns
            // following back on, and Settle then replaces the stored colour with the parent's.
            c.parentColor = false;
        } else if (Same(p.name, L"ParentColor")) {
            ok = Bool(v, c.parentColor);
        } else if (Same(p.name, L"ParentFont")) {
            ok = Bool(v, c.parentFont);
            // The font was copied from the parent at the start, so this copy matters when Font
            // lines came first: it discards them. A Font line after it changes one attribute of
            // the parent's font and ends the following again. The form has no parent and passes
            // null.
            if (ok && c.parentFont && parentFont) c.font = *parentFont;
        } else if (p.name.size() > 5 && _wcsnicmp(p.name.c_str(), L"Font.", 5) == 0) {
            // An unknown font attribute counts as an unknown property, so the caller notes it and
            // the control goes on following its parent's font.
            if (!FontProperty(c.font, p.name.substr(5), v, ok)) return false;
            c.parentFont = false;
        } else {
            return false;
        }
        // A known name with a bad value is noted here and still returns true; returning false
        // would make the caller note it a second time as having no effect.
        if (!ok) Note(c.name, p, "a value these rules do not know");
        return true;
    }

    void FormProperty(const Property& p) {
        ExpectedControl& w = form_.window;
        const Value& v = p.value;
        bool ok = true;
        int value = 0;
        // The shared properties come first; the names below are reached only when Common does not
        // know them.
        if (Common(w, nullptr, p)) return;
        if (Same(p.name, L"Caption"))
            ok = Text(v, w.text);
        else if (Same(p.name, L"ClientWidth")) {
            // The client size and the outer size exclude each other, and the one stored last wins:
            // ClientWidth = 400 followed by Width = 416 leaves widthIsOuter true, and ExpectWindow
            // derives the client width anew. A value that is not an integer gives 0 here, along
            // with a note.
            ok = Int(v, value);
            form_.clientWidth = value;
            form_.widthIsOuter = false;
        } else if (Same(p.name, L"ClientHeight")) {
            ok = Int(v, value);
            form_.clientHeight = value;
            form_.heightIsOuter = false;
        } else if (Same(p.name, L"Width")) {
            ok = Int(v, form_.outerWidth);
            form_.widthIsOuter = true;
        } else if (Same(p.name, L"Height")) {
            ok = Int(v, form_.outerHeight);
            form_.heightIsOuter = true;
        } else if (Same(p.name, L"OldCreateOrder") || Same(p.name, L"AutoScroll")) {
            bool ignored = false;
            ok = Bool(v, ignored);  // no visible effect, by design
        } else if (Same(p.name, L"PixelsPerInch"))
            ok = Int(v, form_.pixelsPerInch);
        else if (Same(p.name, L"TextHeight"))
            ok = Int(v, form_.textHeight);
        else if (Same(p.name, L"Scaled"))
            ok = Bool(v, form_.scaled);
        else if (Same(p.name, L"Position")) {
            ok = Enum(v,
                      {L"poDesigned", L"poDefault", L"poDefaultPosOnly", L"poDefaultSizeOnly", L"poScreenCenter",
                       L"poDesktopCenter", L"poMainFormCenter", L"poOwnerFormCenter"},
                      form_.position);
        } else if (Same(p.name, L"WindowState"))
            ok = Enum(v, {L"wsNormal", L"wsMinimized", L"wsMaximized"}, form_.windowState);
        else if (Same(p.name, L"ActiveControl")) {
            // The name is only recorded; nothing here checks that the form has such a control.
            ok = v.kind == Value::Kind::Identifier;
            form_.activeControl = v.text;
        } else {
            Note(w.name, p, "no effect known");
            return;
        }
        if (!ok) Note(w.name, p, "a value these rules do not know");
    }

    void ControlProperty(ExpectedControl& c, const ExpectedFont& parentFont, const Property& p) {
        if (Common(c, &parentFont, p)) return;
        const Value& v = p.value;
        bool ok = true;
        // A property counts only for the kinds that have it: Text on a check box or Caption on an
        // edit box falls through to the last branch and is noted.
        const bool edit = c.kind == ControlKind::kEdit, text = c.kind == ControlKind::kStaticText,
                   check = c.kind == ControlKind::kCheckBox;
        if (edit && Same(p.name, L"Text"))
            ok = Text(v, c.text);
        else if ((text || check) && Same(p.name, L"Caption"))
            ok = Text(v, c.text);
        else if (Same(p.name, L"AutoSize"))
            ok = Bool(v, c.autoSize);
        else if ((edit || check) && Same(p.name, L"ReadOnly"))
            ok = Bool(v, c.readOnly);
        else if (edit && Same(p.name, L"AutoSelect"))
            ok = Bool(v, c.autoSelect);
        else if (edit && Same(p.name, L"MaxLength"))
            ok = Int(v, c.maxLength);
        else if (text && Same(p.name, L"BorderStyle"))
            ok = Enum(v, {L"sbsNone", L"sbsSingle", L"sbsSunken"}, c.border);
        else if (text && Same(p.name, L"Alignment"))
            ok = Enum(v, {L"taLeftJustify", L"taRightJustify", L"taCenter"}, c.alignment);
        else if (check && Same(p.name, L"Checked")) {
            // Checked and State write the same field, so the later one wins: State = cbGrayed
            // gives 2, and a following Checked = True brings it to 1.
            bool checked = false;
            ok = Bool(v, checked);
            c.state = checked ? 1 : 0;
        } else if (check && Same(p.name, L"State"))
            ok = Enum(v, {L"cbUnchecked", L"cbChecked", L"cbGrayed"}, c.state);
        else if (check && Same(p.name, L"AllowGrayed"))
            ok = Bool(v, c.allowGrayed);
        else if (check && (Same(p.name, L"HotTrack") || _wcsnicmp(p.name.c_str(), L"HotTrackFont.", 13) == 0)) {
            // The hot-track font is only ever applied under the mouse: no effect to judge.
        } else if (check && Same(p.name, L"LinkedControls")) {
            ok = v.kind == Value::Kind::Collection;
            // A second LinkedControls replaces the first instead of adding to it.
            c.links.clear();
            // Each item gives one link, even when one of its properties is not understood, so the
            // links keep the number and order of the stored items. The option bits follow the
            // order of kLinkOptionNames, which must agree with the masks LinkedControlEnabled
            // tests.
            for (const auto& item : v.items) {
                ExpectedLink link;
                for (const Property& ip : item.properties) {
                    if (Same(ip.name, L"Control") && ip.value.kind == Value::Kind::Identifier)
                        link.control = ip.value.text;
                    else if (!(Same(ip.name, L"Options") && Set(ip.value, ff::rules::kLinkOptionNames, link.options)))
                        ok = false;
                }
                c.links.push_back(link);
            }
        } else {
            Note(c.name, p, "no effect known");
            return;
        }
        if (!ok) Note(c.name, p, "a value these rules do not know");
    }

    // Builds a control and, through recursion, everything below it. The parent's own properties
    // must already be read, because its font and colour are the starting point here.
    ExpectedControl Control(const Object& o, const ExpectedControl& parent) {
        ExpectedControl c;
        c.name = o.name;
        c.className = o.className;
        c.font = parent.font;
        // These are the values a control has where its description stores nothing; the properties
        // read below overwrite them.
        if (Same(o.className, L"TEdit")) {
            c.kind = ControlKind::kEdit;
            c.width = 121;
            c.height = 21;
            c.tabStop = true;
            c.color = System(COLOR_WINDOW);
            c.parentColor = false;
        } else if (Same(o.className, L"TStaticText")) {
            c.kind = ControlKind::kStaticText;
            c.width = 65;
            c.height = 17;
        } else if (Same(o.className, L"TJvCheckBox")) {
            c.kind = ControlKind::kCheckBox;
            c.width = 97;
            c.height = 17;
            c.tabStop = true;
        } else {
            // The control is noted but still read, so its shared properties and its children are
            // not lost.
            form_.unjudged.push_back(ff::WideToUtf8(o.name + L": no rules for class " + o.className));
        }
        // A control that follows its parent's colour takes it when it is put on the parent,
        // before its own properties: a stored ParentColor = False then keeps that colour.
        if (c.parentColor) c.color = parent.color;
        // Properties go before children, since each child copies the font and colour this control
        // ends up with.
        for (const Property& p : o.properties) ControlProperty(c, parent.font, p);
        for (const Object& child : o.children) c.children.push_back(Control(child, c));
        return c;
    }

private:
    ExpectedForm& form_;
};

// The face a new window starts with: the one registered for "MS Shell Dlg 2", or the fixed name
// when the value is absent, is not a string, is empty or does not fit the buffer.
std::wstring DialogFace() {
    wchar_t face[LF_FACESIZE] = {};
    // RegGetValueW counts in bytes, not characters, hence the size of the whole array.
    DWORD size = sizeof face;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                     L"MS Shell Dlg 2", RRF_RT_REG_SZ, nullptr, face, &size) == ERROR_SUCCESS &&
        face[0])
        return face;
    return L"MS Sans Serif";
}

// Measurements on the screen's drawing surface in one font.
class Measure {
public:
    explicit Measure(const ExpectedFont& font)
        : screen_(nullptr), font_(MakeFont(font)), selected_(screen_.get(), font_.get()) {}

    // The height of the text cell, which is the same for any character of the font; ExpectWindow
    // compares it with the stored TextHeight.
    int ZeroHeight() {
        SIZE size{};
        GetTextExtentPoint32W(screen_.get(), L"0", 1, &size);
        return size.cy;
    }
    int LineHeight() {
        TEXTMETRICW tm{};
        GetTextMetricsW(screen_.get(), &tm);
        return tm.tmHeight;
    }
    SIZE Extent(const std::wstring& text, UINT format) {
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and only sizes the rectangle. Without DT_NOPREFIX an ampersand
        // marks an access key and takes no width, so "&Open" measures as "Open".
        DrawTextW(screen_.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | format);
        return {r.right - r.left, r.bottom - r.top};
    }

private:
    static HFONT MakeFont(const ExpectedFont& font) {
        const LOGFONTW lf = font.Logical();
        return CreateFontIndirectW(&lf);
    }
    // The order of these members matters: each is built from those above it, and destruction runs
    // backwards, so the selection ends before the font and the drawing surface go away.
    const ff::WindowDC screen_;
    const ff::UniqueFont font_;
    const ff::SelectedObject selected_;
};

// The system bitmap is a grid of marks, four across and three down, so one mark is a quarter of
// its width and a third of its height: 52 by 39 gives 13 by 13. If it cannot be loaded or queried,
// 13 by 13 is assumed.
SIZE CheckMark() {
    SIZE mark{13, 13};
    if (const ff::UniqueBitmap marks(LoadBitmapW(nullptr, MAKEINTRESOURCEW(32759 /* OBM_CHECKBOXES */))); marks) {
        BITMAP bm{};
        if (GetObjectW(marks.get(), sizeof bm, &bm)) mark = {bm.bmWidth / 4, bm.bmHeight / 3};
    }
    return mark;
}

void Scale(ExpectedControl& c, int n, int d) {
    // The far edges are scaled, not the sizes, so controls that touch still touch after rounding.
    // At 16/13, left 3 and width 3 give left 4 and right edge 7, hence width 3; a neighbour stored
    // at 6 also moves to 7. Scaling the width by itself would give 4 and an overlap.
    const int left = MulDiv(c.left, n, d), top = MulDiv(c.top, n, d);
    c.width = MulDiv(c.left + c.width, n, d) - left;
    // An edit box's height follows its font, never the scaling.
    if (c.kind != ControlKind::kEdit) c.height = MulDiv(c.top + c.height, n, d) - top;
    // Stored only now, because the far edges above are computed from the unscaled left and top.
    c.left = left;
    c.top = top;
    for (ExpectedControl& child : c.children) Scale(child, n, d);
}

// Fonts and colours that follow the parent, and the sizes that follow the font.
void Settle(ExpectedControl& c, const ExpectedControl& parent) {
    // The parent is settled before its children, so a font or colour passes down through any
    // depth. This repeats what Control did because the window's font may have been rescaled since
    // then. The font must be final before anything is measured with it.
    if (c.parentFont) c.font = parent.font;
    if (c.parentColor) c.color = parent.color;
    if (c.autoSize) {
        Measure m(c.font);
        if (c.kind == ControlKind::kEdit) {
            // With a border one pixel thick, a line height of 13 gives 13 + 8 = 21. The width
            // stays as stored.
            c.height = m.LineHeight() + 8 * GetSystemMetrics(SM_CYBORDER);
        } else if (c.kind == ControlKind::kStaticText) {
            const SIZE text = m.Extent(c.text, DT_EXPANDTABS);
            // Both border styles other than sbsNone add the same edge, to the width and to the
            // height: with an edge of 2 pixels, 4 in each direction.
            const int edge = c.border ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
            c.width = text.cx + edge;
            c.height = text.cy + edge;
        } else if (c.kind == ControlKind::kCheckBox) {
            const SIZE mark = CheckMark();
            // Without a caption only the mark counts: a 13 by 13 mark makes the control 13 by 17.
            if (c.text.empty()) {
                c.width = mark.cx;
                c.height = mark.cy + 4;
            } else {
                const SIZE text = m.Extent(c.text, DT_SINGLELINE | DT_NOCLIP | DT_LEFT);
                // A caption 60 wide and 13 high beside a 13 by 13 mark gives 60 + 13 + 8 = 81 by
                // 17, the height coming from the mark until the text grows taller than that.
                c.width = std::max<int>(text.cx + mark.cx + 8, mark.cx);
                c.height = std::max<int>(text.cy, mark.cy + 4);
            }
        }
    }
    for (ExpectedControl& child : c.children) Settle(child, c);
}

}  // namespace

COLORREF ShownColor(StoredColor color) {
    // A system colour keeps its index in the low byte: 0x8000000F asks for COLOR_BTNFACE. The
    // answer follows the user's current colour scheme.
    return (color & 0x80000000u) ? GetSysColor(static_cast<int>(color & 0xFF)) : (color & 0xFFFFFF);
}

LOGFONTW ExpectedFont::Logical() const {
    LOGFONTW lf{};
    // Passed on with its sign, which Windows reads: negative is the character height, positive the
    // cell height including internal leading.
    lf.lfHeight = height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = static_cast<BYTE>(charset);
    // A face name too long for the field is cut to 31 characters and stays terminated.
    wcsncpy_s(lf.lfFaceName, face.c_str(), _TRUNCATE);
    return lf;
}

bool LinkedControlEnabled(bool checked, bool enabled, unsigned options) {
    // The linked control is enabled for these (checked, enabled) pairs, in the order
    // (no, no), (no, yes), (yes, no), (yes, yes); loForceFocus plays no part.
    struct Row {
        bool linkChecked, linkEnabled, invertChecked, invertEnabled;
        bool when[4];
    };
    static const Row rows[] = {
        {false, false, false, false, {false, false, false, false}},
        {false, false, false, true, {false, false, false, false}},
        {false, false, true, false, {false, false, false, false}},
        {false, false, true, true, {false, false, false, false}},
        {true, false, false, false, {false, false, true, true}},  // C
        {true, false, false, true, {false, false, true, true}},   // C
        {true, false, true, false, {true, true, false, false}},   // not C
        {true, false, true, true, {true, true, false, false}},    // not C
        {false, true, false, false, {false, true, false, true}},  // E
        {false, true, true, false, {false, true, false, true}},   // E
        {false, true, false, true, {true, false, true, false}},   // not E
        {false, true, true, true, {true, false, true, false}},    // not E
        {true, true, false, false, {false, false, false, true}},  // C and E
        {true, true, true, false, {false, true, false, false}},   // (not C) and E
        {true, true, false, true, {false, false, true, false}},   // C and (not E)
        {true, true, true, true, {true, false, false, false}},    // (not C) and (not E)
    };
    // The rows hold all sixteen combinations of the four options, so one of them matches. The
    // index puts `checked` in the twos and `enabled` in the ones: checked but disabled is 2, which
    // is true for "C and (not E)". Other option bits are ignored by the comparison.
    for (const Row& r : rows)
        if (r.linkChecked == bool(options & kLinkChecked) && r.linkEnabled == bool(options & kLinkEnabled) &&
            r.invertChecked == bool(options & kInvertChecked) && r.invertEnabled == bool(options & kInvertEnabled))
            return r.when[(checked ? 2 : 0) + (enabled ? 1 : 0)];
    return false;
}

ExpectedForm ExpectWindow(const Object& root) {
    ExpectedForm form;
    form.screenDpi = GetDeviceCaps(ff::WindowDC(nullptr).get(), LOGPIXELSY);
    ExpectedControl& w = form.window;
    w.name = root.name;
    w.className = root.className;
    w.kind = ControlKind::kForm;
    // Starting values for a form that stores nothing. With no parent to follow, both parent flags
    // are off.
    w.visible = false;
    w.color = System(COLOR_BTNFACE);
    w.parentColor = false;
    w.parentFont = false;
    w.font.face = DialogFace();
    // Eight points in pixels, negative for character height: -11 at 96 dots per inch, -13 at 120.
    w.font.height = -MulDiv(8, form.screenDpi, 72);
    w.font.color = System(COLOR_WINDOWTEXT);
    // Kept to tell later whether the description changed the font at all.
    const ExpectedFont newWindowFont = w.font;

    Reader reader(form);
    // All form properties are read before the first control, whatever their order, because the
    // controls inherit from the finished form.
    for (const Property& p : root.properties) reader.FormProperty(p);
    for (const Object& child : root.children) w.children.push_back(reader.Control(child, w));

    // The default font is already sized for this screen, so only a font the description changed is
    // converted: height -11 stored at 96 dots per inch becomes -14 at 120. Children that follow
    // the form's font receive the new height in Settle.
    if (form.scaled && form.screenDpi != form.pixelsPerInch && !(w.font == newWindowFont))
        w.font.height = MulDiv(w.font.height, form.screenDpi, form.pixelsPerInch);
    // Must come after the font height is final, since the ratio for all positions and sizes below
    // rests on it.
    form.measuredTextHeight = Measure(w.font).ZeroHeight();

    // A stored outer size gives the client size inside the frame a new window of the class
    // defaults has (caption, sizing border, system menu, minimize and maximize boxes).
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // The rectangle began empty, so its extent is the frame alone. With 8 pixels on each side, an
    // outer width of 416 leaves 400 for the client area; a window smaller than its frame gets 0.
    if (form.widthIsOuter) form.clientWidth = std::max<int>(0, form.outerWidth - (frame.right - frame.left));
    if (form.heightIsOuter) form.clientHeight = std::max<int>(0, form.outerHeight - (frame.bottom - frame.top));

    const int n = form.measuredTextHeight, d = form.textHeight;
    // A zero or negative text height on either side, or equal heights, leaves everything at its
    // stored size.
    if (form.scaled && n != d && n > 0 && d > 0) {
        for (ExpectedControl& c : w.children) Scale(c, n, d);
        // Applies equally to a client size that was stored and to one just derived from an outer
        // size; with neither, it stays unset.
        if (form.clientWidth) form.clientWidth = MulDiv(*form.clientWidth, n, d);
        if (form.clientHeight) form.clientHeight = MulDiv(*form.clientHeight, n, d);
    }
    // Last on purpose: sizes measured from a font are already right for this screen, and scaling
    // them afterwards would apply the ratio twice.
    for (ExpectedControl& c : w.children) Settle(c, w);
    return form;
}

}  // namespace tests
