// Every line of every class's property table at its boundary values: each bound and one past
// it, each enumeration member and one unknown, the colour names and numbers, an invalid
// index, the longest text. Each value is stored on the program's description and read on a
// real form: it must give the whole window by the whole-window oracle, or a refusal that
// names a line and a column (the one that stores the value, where the value itself is at
// fault). Then the rules of the values at their edges one by one: scaling that leaves the
// system's coordinates, and where each Position puts the window.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/description/parser.h"
#include "framework/application/application.h"
#include "framework/base/properties.h"
#include "framework/base/text.h"
#include "framework/controls/component.h"
#include "framework/controls/form.h"
#include "framework/reader/class_registry.h"
#include "tests/mutation/reader_oracle.h"
#include "tests/support/description_lines.h"
#include "tests/support/error_place.h"
#include "tests/support/reader_form.h"
#include "tests/support/window_oracle.h"

namespace tests {
namespace {

enum class Want {
    kWhole,      // the whole window, by the oracle
    kRefused,    // refused at the line that stores the value
    kRefusedAt,  // refused at a place of the text that another line holds (scaling)
};

struct Row {
    std::string line;
    Want want;
    // A fault in an area another change owns: the row is played and reported, not failed.
    const char* pending = nullptr;
};

// The object of the program's description each class is tried on.
const std::map<std::wstring, const char*> kObjectOfClass = {
    {L"TForm", "Form2"}, {L"TEdit", "edt1"}, {L"TStaticText", "txt1"}, {L"TJvCheckBox", "ck1"}};

std::vector<Row> Integers(const std::string& property, long long least, long long most) {
    const auto line = [&](long long v) { return property + " = " + std::to_string(v); };
    return {{line(least - 1), Want::kRefused},
            {line(least), Want::kWhole},
            {line(most), Want::kWhole},
            {line(most + 1), Want::kRefused}};
}

// Each name, one unknown, and (unless the line also takes numbers) a number.
std::vector<Row> Names(const std::string& property, std::vector<const char*> names, const char* unknown,
                       bool numbers = false) {
    std::vector<Row> rows;
    for (const char* n : names) rows.push_back({property + " = " + n, Want::kWhole});
    rows.push_back({property + " = " + unknown, Want::kRefused});
    if (!numbers) rows.push_back({property + " = 1", Want::kRefused});
    return rows;
}

std::vector<Row> Booleans(const std::string& property) { return Names(property, {"True", "False"}, "Maybe"); }

const std::vector<const char*> kColourNames = {"clScrollBar",
                                               "clBackground",
                                               "clActiveCaption",
                                               "clInactiveCaption",
                                               "clMenu",
                                               "clWindow",
                                               "clWindowFrame",
                                               "clMenuText",
                                               "clWindowText",
                                               "clCaptionText",
                                               "clActiveBorder",
                                               "clInactiveBorder",
                                               "clAppWorkSpace",
                                               "clHighlight",
                                               "clHighlightText",
                                               "clBtnFace",
                                               "clBtnShadow",
                                               "clGrayText",
                                               "clBtnText",
                                               "clInactiveCaptionText",
                                               "clBtnHighlight",
                                               "cl3DDkShadow",
                                               "cl3DLight",
                                               "clInfoText",
                                               "clInfoBk",
                                               "clHotLight",
                                               "clGradientActiveCaption",
                                               "clGradientInactiveCaption",
                                               "clMenuHighlight",
                                               "clMenuBar",
                                               "clBlack",
                                               "clMaroon",
                                               "clGreen",
                                               "clOlive",
                                               "clNavy",
                                               "clPurple",
                                               "clTeal",
                                               "clGray",
                                               "clSilver",
                                               "clRed",
                                               "clLime",
                                               "clYellow",
                                               "clBlue",
                                               "clFuchsia",
                                               "clAqua",
                                               "clWhite"};

// A colour line: the numbers at the edges of the RGB values and of the system colours, and
// with `everyName` each colour name.
std::vector<Row> Colours(const std::string& property, bool everyName) {
    std::vector<Row> rows =
        Names(property, everyName ? kColourNames : std::vector<const char*>{"clRed"}, "clNoColour", true);
    // A number is an RGB value; a system colour, negative as a number, is given by its name.
    const std::pair<const char*, Want> numbers[] = {
        {"-1", Want::kRefused},          {"0", Want::kWhole},
        {"$00FFFFFF", Want::kWhole},     {"$01000000", Want::kRefused},
        {"$01FFFFFF", Want::kRefused},   {"$7FFFFFFF", Want::kRefused},
        {"$80000000", Want::kRefused},   {"-2147483648", Want::kRefused},
        {"-2147483643", Want::kRefused},
    };
    for (const auto& [n, want] : numbers) rows.push_back({property + " = " + n, want});
    return rows;
}

// A text of `length` characters, quoted.
std::string TextOf(std::size_t length) {
    std::string text(length + 2, 'x');
    text.front() = text.back() = '\'';
    return text;
}

std::vector<Row> Texts(const std::string& property) {
    return {{property + " = ''", Want::kWhole},
            {property + " = 'a'#13#10'b'", Want::kWhole},
            // The longest text a property holds, and one character more.
            {property + " = " + TextOf(32767), Want::kWhole},
            {property + " = " + TextOf(32768), Want::kRefused},
            {property + " = 'a'#0'b'", Want::kRefused},
            {property + " = 1", Want::kRefused}};
}

const std::vector<const char*> kCharsetNames = {
    "ANSI_CHARSET",    "DEFAULT_CHARSET",    "SYMBOL_CHARSET",     "MAC_CHARSET",         "SHIFTJIS_CHARSET",
    "HANGEUL_CHARSET", "JOHAB_CHARSET",      "GB2312_CHARSET",     "CHINESEBIG5_CHARSET", "GREEK_CHARSET",
    "TURKISH_CHARSET", "VIETNAMESE_CHARSET", "HEBREW_CHARSET",     "ARABIC_CHARSET",      "BALTIC_CHARSET",
    "RUSSIAN_CHARSET", "THAI_CHARSET",       "EASTEUROPE_CHARSET", "OEM_CHARSET"};

// The lines of a font: `scaling` when it is the form's own, whose height sets the load-time
// scaling of every control (a height at the bound carries them past the system's coordinates).
std::vector<Row> FontRows(const std::string& prefix, const std::string& attribute, bool everyName, bool scaling) {
    const std::string property = prefix + "." + attribute;
    if (attribute == "Name")
        return {{property + " = 'Courier New'", Want::kWhole},
                {property + " = ''", Want::kWhole},
                {property + " = 'No Such Face At All In This System'", Want::kWhole},
                {property + " = 1", Want::kRefused}};
    if (attribute == "Height") {
        std::vector<Row> rows = Integers(property, -2048, 2048);
        if (scaling) rows[1].want = rows[2].want = Want::kRefusedAt;
        rows.push_back({property + " = 0", Want::kWhole});
        rows.push_back({property + " = -40000", Want::kRefused});
        rows.push_back({property + " = 65536", Want::kRefused});
        return rows;
    }
    if (attribute == "Charset") {
        std::vector<Row> rows =
            Names(property, everyName ? kCharsetNames : std::vector<const char*>{"OEM_CHARSET"}, "NO_CHARSET", true);
        std::vector<Row> numbers = Integers(property, 0, 255);
        rows.insert(rows.end(), numbers.begin(), numbers.end());
        return rows;
    }
    if (attribute == "Color") return Colours(property, false);
    if (attribute == "Style")
        return {{property + " = []", Want::kWhole},
                {property + " = [fsBold, fsItalic, fsUnderline, fsStrikeOut]", Want::kWhole},
                {property + " = [fsShadow]", Want::kRefused},
                {property + " = fsBold", Want::kRefused}};
    return {};
}

std::vector<Row> LinkRows() {
    const auto list = [](const std::string& items) { return "LinkedControls = <" + items + ">"; };
    return {{list(""), Want::kWhole},
            {list("\nitem\nend"), Want::kWhole},
            {list("\nitem\nControl = edt1\nOptions = []\nend"), Want::kWhole},
            {list("\nitem\nControl = edt1\nOptions = [loLinkChecked, loLinkEnabled, loInvertChecked, "
                  "loInvertEnabled, loForceFocus]\nend"),
             Want::kWhole},
            {list("\nitem\nControl = txt1\nend"), Want::kWhole},
            {list("\nitem\nControl = edt1\nOptions = [loUnknown]\nend"), Want::kRefused},
            {list("\nitem\nControl = nobody\nend"), Want::kRefused},
            {list("\nitem\nControl = ck1\nend"), Want::kRefused},
            {list("\nitem\nNoSuchProperty = 1\nend"), Want::kRefused},
            {list("\nitem\nControl = Form2\nend"), Want::kWhole},
            {list("\nitem\nControl = Form2\nOptions = [loLinkChecked, loInvertChecked]\nend"), Want::kWhole},
            {"LinkedControls = 1", Want::kRefused}};
}

// The boundary rows of one line of a class's table.
std::vector<Row> RowsFor(const std::wstring& className, const std::wstring& property) {
    const std::string p = ff::WideToUtf8(property);
    const bool form = className == L"TForm";
    if (p == "Left" || p == "Top") return Integers(p, -32768, 32767);
    if (p == "Width" || p == "Height" || p == "ClientWidth" || p == "ClientHeight") return Integers(p, 0, 32767);
    if (p == "Visible" || p == "ParentFont" || p == "ParentColor" || p == "TabStop" || p == "AutoSize" ||
        p == "AutoSelect" || p == "ReadOnly" || p == "Checked" || p == "AllowGrayed" || p == "HotTrack" ||
        p == "Scaled" || p == "OldCreateOrder" || p == "AutoScroll" || p == "Enabled")
        return Booleans(p);
    if (p == "Color") return Colours(p, form);
    if (p.rfind("Font.", 0) == 0) return FontRows("Font", p.substr(5), form, form);
    if (p.rfind("HotTrackFont.", 0) == 0) return FontRows("HotTrackFont", p.substr(13), false, false);
    if (p == "TabOrder") {
        if (form)
            return {{"TabOrder = -1", Want::kWhole}, {"TabOrder = 0", Want::kWhole}, {"TabOrder = x", Want::kRefused}};
        return Integers(p, 0, 2147483647);
    }
    // The longest text an edit box holds is 2147483646 characters.
    if (p == "MaxLength") return Integers(p, 0, 2147483646);
    if (p == "PixelsPerInch" || p == "TextHeight") return Integers(p, 1, 2147483647);
    if (p == "Caption" || p == "Text") return Texts(p);
    if (p == "Position")
        return Names(p,
                     {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                      "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"},
                     "poCentre");
    if (p == "WindowState") return Names(p, {"wsNormal", "wsMinimized", "wsMaximized"}, "wsHidden");
    if (p == "BorderStyle") return Names(p, {"sbsNone", "sbsSingle", "sbsSunken"}, "sbsDouble");
    if (p == "Alignment") return Names(p, {"taLeftJustify", "taRightJustify", "taCenter"}, "taJustify");
    if (p == "State") return Names(p, {"cbUnchecked", "cbChecked", "cbGrayed"}, "cbMaybe");
    if (p == "ActiveControl")
        return {{"ActiveControl = edt1", Want::kWhole},    {"ActiveControl = edt2", Want::kWhole},
                {"ActiveControl = ck1", Want::kWhole},     {"ActiveControl = txt1", Want::kWhole},
                {"ActiveControl = Form2", Want::kRefused}, {"ActiveControl = nobody", Want::kRefused},
                {"ActiveControl = 1", Want::kRefused}};
    if (p == "LinkedControls") return LinkRows();
    return {};
}

std::vector<std::pair<std::wstring, ff::Effect>> PropertiesOf(const ff::PropertyTable& table) {
    std::vector<std::pair<std::wstring, ff::Effect>> list;
    table.ForEach([&](const std::wstring& name, ff::Effect effect) { list.emplace_back(name, effect); });
    return list;
}

// Every registered class and the form, each with its table.
std::map<std::wstring, std::vector<std::pair<std::wstring, ff::Effect>>> Tables() {
    std::map<std::wstring, std::vector<std::pair<std::wstring, ff::Effect>>> tables;
    tables[L"TForm"] = PropertiesOf(ff::TForm::ClassProperties());
    for (const std::wstring& name : ff::RegisteredClassNames()) {
        std::unique_ptr<ff::TComponent> instance((*ff::FindClass(name))(nullptr));
        tables[name] = PropertiesOf(instance->Properties());
    }
    return tables;
}

// The line of `text` on which WithLines stored the first line of `lines` on `object` (after
// the object's own lines, so the last that starts so).
int StoredLine(const std::string& text, const std::string& object, const std::string& lines) {
    std::string needle(object == "Form2" ? 3 : 5, ' ');
    needle.front() = '\n';
    needle.append(lines, 0, lines.find('\n'));
    return LastLineOf(text, needle) + 1;
}

// What reading `text` gave, against what the row wants; empty when they agree.
std::string Disagreement(const Verdict& verdict, const Row& row, const std::string& text, int line) {
    if (verdict.Failed()) return verdict.failure + ": " + verdict.detail;
    if (row.want == Want::kWhole)
        return verdict.outcome == Verdict::Outcome::kBuilt ? "" : "refused: " + verdict.detail;
    if (verdict.outcome != Verdict::Outcome::kRefused) return "built, but the value must be refused";
    const auto place = PlaceIn(ff::Utf8ToWide(verdict.detail));
    if (!place) return "refused without a place: " + verdict.detail;
    const int lines = static_cast<int>(std::count(row.line.begin(), row.line.end(), '\n'));
    if (row.want == Want::kRefused && (place->first < line || place->first > line + lines))
        return "refused at line " + std::to_string(place->first) + ", not at the value's line " + std::to_string(line) +
               ": " + verdict.detail;
    if (row.want == Want::kRefusedAt && place->first > LineCount(text)) return "refused past the text";
    return "";
}

TEST(PropertyBounds, EveryLineAtItsBoundsBuildsTheWholeWindowOrIsRefusedAtItsLine) {
    const auto tables = Tables();
    ASSERT_GE(tables.size(), 4u);
    ReaderOracle oracle;
    int played = 0, pendingSeen = 0;
    std::vector<std::string> found;
    for (const auto& [className, properties] : tables) {
        auto object = kObjectOfClass.find(className);
        ASSERT_NE(object, kObjectOfClass.end()) << ff::WideToUtf8(className) << ": no object has this class";
        std::vector<std::pair<std::wstring, ff::Effect>> lines = properties;
        lines.emplace_back(L"NoSuchProperty", ff::Effect::kIgnored);
        for (const auto& [property, effect] : lines) {
            std::vector<Row> rows = property == L"NoSuchProperty"
                                        ? std::vector<Row>{{"NoSuchProperty = 1", Want::kRefused}}
                                        : RowsFor(className, property);
            const std::string where = ff::WideToUtf8(className + L"." + property);
            if (rows.empty()) {
                ADD_FAILURE() << where << ": no boundary rows for this line of the table";
                continue;
            }
            for (const Row& row : rows) {
                const std::string text = WithLines(StoredDescription(), {object->second, row.line});
                ASSERT_FALSE(text.empty());
                const int line = StoredLine(text, object->second, row.line);
                const std::string problem = Disagreement(oracle.Judge(text), row, text, line);
                ++played;
                std::string shown = row.line;
                std::replace(shown.begin(), shown.end(), '\n', ' ');
                if (shown.size() > 80) {
                    shown.resize(60);
                    shown.append("...");
                }
                if (problem.empty()) continue;
                if (row.pending) {
                    ++pendingSeen;
                    std::printf("[ pending  ] %s %s: %s (%s)\n", where.c_str(), shown.c_str(), problem.c_str(),
                                row.pending);
                    continue;
                }
                found.push_back(where + " " + shown + ": " + problem);
            }
        }
    }
    std::printf("[ figures  ] %d values played, %zu disagree, %d known pending\n", played, found.size(), pendingSeen);
    EXPECT_TRUE(found.empty()) << [&] {
        std::string all;
        for (const std::string& f : found) all += f + "\n";
        return all;
    }();
}

// Lines stored on objects of the program's description, one block after another.
std::string WithAll(const std::vector<Lines>& blocks) {
    std::string text = StoredDescription();
    for (const Lines& l : blocks) text = WithLines(text, l);
    return text;
}

TEST(PropertyBounds, ScalingBeyondTheSystemsCoordinatesIsRefusedAtTheLineOfTheScaledValue) {
    struct Case {
        const char* name;
        std::vector<Lines> lines;
        const char* refusedAt;  // the stored line the refusal names; null: the whole window
        const char* says;       // a part of the refusal
    };
    const Case cases[] = {
        // The controls reach 530 * 13 = 6890 and the client area 6994 x 3770: inside the
        // coordinates; the system keeps the window within its largest tracking size.
        {"text height 1", {{"Form2", "TextHeight = 1"}}, nullptr, ""},
        {"a position scaled by 13",
         {{"Form2", "TextHeight = 1"}, {"edt1", "Left = 3000"}},
         "    Left = 3000",
         "edt1.Left becomes 39000"},
        {"a size scaled by 13",
         {{"Form2", "TextHeight = 1"}, {"txt2", "Height = 2600"}},
         "    Height = 2600",
         "txt2.Height becomes 33800"},
        {"the client width scaled by 13",
         {{"Form2", "TextHeight = 1\nClientWidth = 3000"}},
         "  ClientWidth = 3000",
         "the client width becomes 39000"},
        {"the outer height stored last",
         {{"Form2", "TextHeight = 1\nHeight = 2600"}},
         "  Height = 2600",
         "the client height becomes"},
        // -30 at 1 dot per inch is -2880 at the screen's 96.
        {"a font scaled by the dots per inch",
         {{"Form2", "Font.Name = 'Courier New'\nFont.Height = -30\nPixelsPerInch = 1"}},
         "  PixelsPerInch = 1",
         "the font height becomes -2880"},
        {"a font height past its bound",
         {{"Form2", "Font.Height = -40000"}},
         "  Font.Height = -40000",
         "a font height must lie between -2048 and 2048"},
        {"a hot-track font past its bound",
         {{"ck1", "HotTrackFont.Height = 65536"}},
         "    HotTrackFont.Height = 65536",
         "a font height must lie between -2048 and 2048"},
    };
    ReaderOracle oracle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = WithAll(c.lines);
        const Verdict verdict = oracle.Judge(text);
        if (!c.refusedAt) {
            EXPECT_EQ(verdict.outcome, Verdict::Outcome::kBuilt) << verdict.failure << ": " << verdict.detail;
            continue;
        }
        ASSERT_EQ(verdict.outcome, Verdict::Outcome::kRefused) << verdict.failure << ": " << verdict.detail;
        const int line = LastLineOf(text, std::string("\n") + c.refusedAt) + 1;
        const auto place = PlaceIn(ff::Utf8ToWide(verdict.detail));
        ASSERT_TRUE(place) << verdict.detail;
        EXPECT_EQ(place->first, line) << verdict.detail;
        EXPECT_NE(verdict.detail.find(c.says), std::string::npos) << verdict.detail;
    }
}

TEST(PropertyBounds, EachPositionPlacesTheMainWindowAndARecreatedWindowKeepsItsPlace) {
    // Stored at (40, 30): only poDesigned and poDefaultSizeOnly put it there. Once shown,
    // every one keeps the window's place when its system window is made again.
    enum class Place { kStored, kSystem, kCentred };
    const std::pair<const char*, Place> positions[] = {
        {"poDesigned", Place::kStored},        {"poDefault", Place::kSystem},
        {"poDefaultPosOnly", Place::kSystem},  {"poDefaultSizeOnly", Place::kStored},
        {"poScreenCenter", Place::kCentred},   {"poDesktopCenter", Place::kCentred},
        {"poMainFormCenter", Place::kCentred}, {"poOwnerFormCenter", Place::kCentred},
    };
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    for (const auto& [position, place] : positions) {
        SCOPED_TRACE(position);
        const std::string text = WithAll({{"Form2", std::string("Left = 40\nTop = 30\nPosition = ") + position}});
        const ff::description::Object tree = ff::description::Parse(text);
        std::unique_ptr<TReaderForm, void (*)(TReaderForm*)> form(new TReaderForm(ff::Application, text),
                                                                  [](TReaderForm* f) { ff::Free(f); });
        const HWND wnd = form->Handle();
        EXPECT_EQ(Joined(WindowMismatches(tree, wnd, OracleStage::kConstructed)), "");
        form->Show();
        EXPECT_EQ(Joined(WindowMismatches(tree, wnd, OracleStage::kShown)), "");

        RECT shown{}, client{};
        GetWindowRect(form->Handle(), &shown);
        GetClientRect(form->Handle(), &client);
        if (place == Place::kStored) {
            EXPECT_EQ(shown.left, 40);
            EXPECT_EQ(shown.top, 30);
        } else if (place == Place::kCentred) {
            // The screen here is one monitor, so the desktop is the screen: the window's
            // middle is the screen's, to the pixel that halving rounds away.
            EXPECT_LE(std::abs(int(shown.left + shown.right) - screenW), 1) << shown.left << ", " << shown.right;
            EXPECT_LE(std::abs(int(shown.top + shown.bottom) - screenH), 1) << shown.top << ", " << shown.bottom;
        }
        // The stored client size, unless the system chose the size.
        const bool storedSize = std::string(position) != "poDefault" && std::string(position) != "poDefaultSizeOnly";
        EXPECT_EQ(client.right == 538 && client.bottom == 290, storedSize) << client.right << " x " << client.bottom;

        // Moved by the user, then re-created: it stays where it was moved, at its size.
        SetWindowPos(form->Handle(), nullptr, 70, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT moved{}, recreated{};
        GetWindowRect(form->Handle(), &moved);
        form->RecreateWnd();
        GetWindowRect(form->Handle(), &recreated);
        EXPECT_EQ(moved.left, 70);
        EXPECT_TRUE(EqualRect(&moved, &recreated))
            << "moved to (" << moved.left << ", " << moved.top << ") " << moved.right - moved.left << " x "
            << moved.bottom - moved.top << ", re-created at (" << recreated.left << ", " << recreated.top << ") "
            << recreated.right - recreated.left << " x " << recreated.bottom - recreated.top;
    }
}

}  // namespace
}  // namespace tests
