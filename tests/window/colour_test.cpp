// Colours as a description names them and as the built windows paint them, judged from
// outside: what the parent answers to WM_CTLCOLOR* for each child (the colours it leaves in
// the device context and the colour of the brush it returns) and the pixels the form's
// background erase leaves.
#include <gtest/gtest.h>

#include <windows.h>

#include <uxtheme.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/base/color.h"
#include "framework/base/text.h"
#include "tests/support/error_place.h"
#include "tests/support/paint_probe.h"
#include "tests/support/pump.h"
#include "tests/support/reader_form.h"
#include "tests/support/window_census.h"

namespace tests {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kLime = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The stored description with each `{line, replacement}` applied: the first line that reads
// exactly `line` (indentation included) becomes `replacement`, which may hold several lines
// joined by '\n'.
std::string Edited(const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = StoredDescription();
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    for (auto [line, replacement] : edits) {
        for (size_t p = 0; (p = replacement.find('\n', p)) != std::string::npos; p += eol.size())
            replacement.replace(p, 1, eol);
        const size_t at = text.find(eol + line + eol);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no line '" << line << "' in the description";
            continue;
        }
        text.replace(at + eol.size(), line.size(), replacement);
    }
    return text;
}

struct FreeForm {
    void operator()(TReaderForm* form) const { ff::Free(form); }
};
using FormPtr = std::unique_ptr<TReaderForm, FreeForm>;

FormPtr Build(const std::string& text) {
    FormPtr form(new TReaderForm(ff::Application, text));
    form->CreateAllHandles();
    return form;
}

// The colour of the form's background where no control stands: a corner, and the middle
// of the gap between the controls.
COLORREF Background(HWND form, POINT at = {4, 150}) { return ErasedColourAt(form, at); }

COLORREF Sys(int index) { return GetSysColor(index); }

// Each name the reader knows, with the system colour index it stands for (GetSysColor
// answers it) or its RGB value.
struct Named {
    const char* name;
    int index;  // -1: an RGB value
    COLORREF rgb;
};

const Named kNames[] = {
    {"clScrollBar", 0, 0},
    {"clBackground", 1, 0},
    {"clActiveCaption", 2, 0},
    {"clInactiveCaption", 3, 0},
    {"clMenu", 4, 0},
    {"clWindow", 5, 0},
    {"clWindowFrame", 6, 0},
    {"clMenuText", 7, 0},
    {"clWindowText", 8, 0},
    {"clCaptionText", 9, 0},
    {"clActiveBorder", 10, 0},
    {"clInactiveBorder", 11, 0},
    {"clAppWorkSpace", 12, 0},
    {"clHighlight", 13, 0},
    {"clHighlightText", 14, 0},
    {"clBtnFace", 15, 0},
    {"clBtnShadow", 16, 0},
    {"clGrayText", 17, 0},
    {"clBtnText", 18, 0},
    {"clInactiveCaptionText", 19, 0},
    {"clBtnHighlight", 20, 0},
    {"cl3DDkShadow", 21, 0},
    {"cl3DLight", 22, 0},
    {"clInfoText", 23, 0},
    {"clInfoBk", 24, 0},
    {"clHotLight", 26, 0},
    {"clGradientActiveCaption", 27, 0},
    {"clGradientInactiveCaption", 28, 0},
    {"clMenuHighlight", 29, 0},
    {"clMenuBar", 30, 0},
    {"clBlack", -1, RGB(0, 0, 0)},
    {"clMaroon", -1, RGB(128, 0, 0)},
    {"clGreen", -1, RGB(0, 128, 0)},
    {"clOlive", -1, RGB(128, 128, 0)},
    {"clNavy", -1, RGB(0, 0, 128)},
    {"clPurple", -1, RGB(128, 0, 128)},
    {"clTeal", -1, RGB(0, 128, 128)},
    {"clGray", -1, RGB(128, 128, 128)},
    {"clSilver", -1, RGB(192, 192, 192)},
    {"clRed", -1, RGB(255, 0, 0)},
    {"clLime", -1, RGB(0, 255, 0)},
    {"clYellow", -1, RGB(255, 255, 0)},
    {"clBlue", -1, RGB(0, 0, 255)},
    {"clFuchsia", -1, RGB(255, 0, 255)},
    {"clAqua", -1, RGB(0, 255, 255)},
    {"clWhite", -1, RGB(255, 255, 255)},
};

TEST(Colour, EveryNameStandsForItsSystemColourOrItsRGBValue) {
    for (const Named& n : kNames) {
        SCOPED_TRACE(n.name);
        const std::optional<ff::TColor> value = ff::ColorFromName(ff::Utf8ToWide(n.name));
        ASSERT_TRUE(value.has_value());
        if (n.index >= 0) {
            EXPECT_EQ(static_cast<unsigned>(*value), 0x80000000u | unsigned(n.index));
            // GetSysColor answers the index (0 with ERROR_INVALID_PARAMETER would mean not).
            SetLastError(0);
            GetSysColor(n.index);
            EXPECT_EQ(GetLastError(), 0u);
        } else {
            EXPECT_EQ(static_cast<COLORREF>(*value), n.rgb);
        }
    }
}

TEST(Colour, EveryNameInADescriptionPaintsTheFormAndTheControlsThatFollowIt) {
    for (const Named& n : kNames) {
        SCOPED_TRACE(n.name);
        const COLORREF expected = n.index >= 0 ? Sys(n.index) : n.rgb;
        FormPtr form = Build(Edited({{"  Color = clBtnFace", std::string("  Color = ") + n.name}}));
        EXPECT_EQ(Background(form->Handle()), expected);
        const PaintAnswer a = AskPaint(form->Handle(), WM_CTLCOLORSTATIC, form->txt1->Handle());
        EXPECT_TRUE(a.brush);
        EXPECT_EQ(a.back, expected);
        EXPECT_EQ(a.brushColor, expected);
    }
}

TEST(Colour, AnUnknownNameIsRefusedAtItsPlaceAndANumberIsTakenAsRGB) {
    // Line 7 of the stored description is the form's Color; the place named is the
    // property's, at column 3.
    for (const char* bad : {"clNoSuchColour", "clBtnFace2", "BtnFace", "'clRed'"}) {
        SCOPED_TRACE(bad);
        const std::string text = Edited({{"  Color = clBtnFace", std::string("  Color = ") + bad}});
        const Census before = TakeCensus();
        try {
            Build(text);
            ADD_FAILURE() << "accepted";
        } catch (const ff::Exception& e) {
            const auto place = PlaceIn(e.Message());
            ASSERT_TRUE(place.has_value()) << ff::WideToUtf8(e.Message());
            EXPECT_EQ(place->first, 7) << ff::WideToUtf8(e.Message());
            EXPECT_EQ(place->second, 3) << ff::WideToUtf8(e.Message());
        }
        EXPECT_EQ(TakeCensus().windows, before.windows);
    }
    FormPtr form = Build(Edited({{"  Color = clBtnFace", "  Color = 16711680"}}));  // $FF0000: blue
    EXPECT_EQ(Background(form->Handle()), kBlue);
}

// The colours each child is painted with, for descriptions that set colours on the form and
// on the children, against what the system would do left to itself.
TEST(Colour, EachControlIsPaintedInItsOwnOrItsParentsColourAndItsFontsColour) {
    const COLORREF windowText = Sys(COLOR_WINDOWTEXT), window = Sys(COLOR_WINDOW), face = Sys(COLOR_BTNFACE),
                   infoBk = Sys(COLOR_INFOBK);
    const std::pair<std::string, std::string> infoBkRed[] = {{"  Color = clBtnFace", "  Color = clInfoBk"},
                                                             {"  Font.Color = clWindowText", "  Font.Color = clRed"}};
    struct Painted {
        const char* control;
        UINT msg;
        COLORREF text, back;  // also the brush's colour
    };
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        COLORREF background;
        std::vector<Painted> painted;
    };
    const Case cases[] = {
        {"the shipped description: the system's own colours",
         {},
         face,
         {{"edt1", WM_CTLCOLOREDIT, windowText, window},
          {"edt2", WM_CTLCOLOREDIT, windowText, window},
          {"txt1", WM_CTLCOLORSTATIC, windowText, face},
          {"ck1", WM_CTLCOLORSTATIC, windowText, face},
          {"ck1", WM_CTLCOLORBTN, windowText, face}}},
        {"clInfoBk and red text on the form: the edit boxes keep clWindow",
         {std::begin(infoBkRed), std::end(infoBkRed)},
         infoBk,
         {{"edt1", WM_CTLCOLOREDIT, kRed, window},
          {"txt1", WM_CTLCOLORSTATIC, kRed, infoBk},
          {"txt2", WM_CTLCOLORSTATIC, kRed, infoBk},
          {"ck1", WM_CTLCOLORSTATIC, kRed, infoBk},
          {"ck1", WM_CTLCOLORBTN, kRed, infoBk}}},
        {"a colour of the child's own ends its ParentColor; ParentColor True on an edit box",
         {{"  Color = clBtnFace", "  Color = clYellow"},
          {"  object txt1: TStaticText", "  object txt1: TStaticText\n    Color = clLime\n    Font.Color = clBlue"},
          {"  object edt1: TEdit", "  object edt1: TEdit\n    ParentColor = True"},
          {"  object edt2: TEdit", "  object edt2: TEdit\n    Color = clRed\n    ParentColor = True"}},
         kYellow,
         {{"txt1", WM_CTLCOLORSTATIC, kBlue, kLime},
          {"txt2", WM_CTLCOLORSTATIC, windowText, kYellow},
          {"edt1", WM_CTLCOLOREDIT, windowText, kYellow},
          {"edt2", WM_CTLCOLOREDIT, windowText, kYellow}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormPtr form = Build(Edited(c.edits));
        EXPECT_EQ(Background(form->Handle()), c.background);
        for (const Painted& p : c.painted) {
            SCOPED_TRACE(std::string(p.control) + (p.msg == WM_CTLCOLOREDIT  ? " WM_CTLCOLOREDIT"
                                                   : p.msg == WM_CTLCOLORBTN ? " WM_CTLCOLORBTN"
                                                                             : " WM_CTLCOLORSTATIC"));
            auto* control = dynamic_cast<ff::TWinControl*>(form->FindComponent(ff::Utf8ToWide(p.control)));
            ASSERT_TRUE(control);
            const PaintAnswer a = AskPaint(form->Handle(), p.msg, control->Handle());
            ASSERT_TRUE(a.brush);
            EXPECT_EQ(a.text, p.text);
            EXPECT_EQ(a.back, p.back);
            EXPECT_EQ(a.brushColor, p.back);
        }
    }
}

// A disabled or read-only edit box asks with WM_CTLCOLORSTATIC, and even asked as an
// enabled one it is left to the system: the form answers as DefWindowProc does, not in the
// box's colours.
TEST(Colour, ADisabledOrReadOnlyEditBoxKeepsTheSystemsLook) {
    for (const char* state : {"    Enabled = False", "    ReadOnly = True"}) {
        SCOPED_TRACE(state);
        FormPtr form = Build(
            Edited({{"  Font.Color = clWindowText", "  Font.Color = clRed"},
                    {"  object edt1: TEdit", std::string("  object edt1: TEdit\n    Color = clLime\n") + state}}));
        HWND edit = form->edt1->Handle();
        for (UINT msg : {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}) {
            const PaintAnswer asked = AskPaint(form->Handle(), msg, edit);
            const PaintAnswer system = AskPaint(form->Handle(), msg, edit, true);
            EXPECT_EQ(asked.text, system.text);
            EXPECT_EQ(asked.back, system.back);
            EXPECT_EQ(asked.brushColor, system.brushColor);
            EXPECT_NE(asked.text, kRed);
            EXPECT_NE(asked.back, kLime);
        }
    }
}

// Colours changed on a built window: the children that follow the form's colour follow it
// at once, a child given its own colour stops following, and the background repaints. A
// colour's brush is made once, not at each message.
TEST(Colour, AColourChangedAtRunTimeReachesTheChildrenThatFollowIt) {
    FormPtr form = Build(StoredDescription());
    HWND wnd = form->Handle();
    form->SetColor(RGB(255, 0, 0));
    EXPECT_EQ(Background(wnd), kRed);
    EXPECT_EQ(AskPaint(wnd, WM_CTLCOLORSTATIC, form->txt1->Handle()).back, kRed);
    EXPECT_EQ(AskPaint(wnd, WM_CTLCOLORSTATIC, form->ck1->Handle()).back, kRed);
    EXPECT_EQ(AskPaint(wnd, WM_CTLCOLOREDIT, form->edt1->Handle()).back, Sys(COLOR_WINDOW));

    // txt1 gets a colour of its own, ck1 stops following and keeps the red it has.
    form->txt1->SetColor(RGB(0, 0, 255));
    EXPECT_FALSE(form->txt1->ParentColor());
    form->ck1->SetParentColor(false);
    form->SetColor(RGB(0, 255, 0));
    EXPECT_EQ(Background(wnd), kLime);
    EXPECT_EQ(AskPaint(wnd, WM_CTLCOLORSTATIC, form->txt1->Handle()).back, kBlue);
    EXPECT_EQ(AskPaint(wnd, WM_CTLCOLORSTATIC, form->ck1->Handle()).back, kRed);
    EXPECT_EQ(AskPaint(wnd, WM_CTLCOLORSTATIC, form->txt2->Handle()).back, kLime);
    // Following again, it takes the form's colour at once.
    form->ck1->SetParentColor(true);
    EXPECT_EQ(AskPaint(wnd, WM_CTLCOLORSTATIC, form->ck1->Handle()).back, kLime);

    form->Font().SetColor(RGB(255, 0, 0));
    EXPECT_EQ(AskPaint(wnd, WM_CTLCOLORSTATIC, form->txt2->Handle()).text, kRed);

    // Asked a hundred times, the same brush, and no GDI object more.
    HDC dc = CreateCompatibleDC(nullptr);
    const LRESULT first = SendMessageW(wnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(form->txt2->Handle()));
    const Census before = TakeCensus();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(SendMessageW(wnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(form->txt2->Handle())),
                  first);
    EXPECT_EQ(TakeCensus().gdi, before.gdi);
    DeleteDC(dc);
}

// With visual styles a themed button draws its caption in the theme's colour, whatever
// the parent's WM_CTLCOLORSTATIC sets. So a check box whose font has a colour of its own
// holds no theme (it is drawn classic, in that colour), one with the system's colour holds
// the button's theme, and a colour changed on a live window moves the box from one to the
// other; the edit boxes keep theirs. Where no visual style is active there is nothing to
// tell apart.
TEST(Colour, ACheckBoxWithAFontColourOfItsOwnIsDrawnWithoutTheTheme) {
    if (!IsAppThemed()) GTEST_SKIP() << "no visual style is active for this program: every button is drawn classic";
    const FormPtr shipped = Build(StoredDescription());
    EXPECT_TRUE(GetWindowTheme(shipped->ck1->Handle())) << "the system's colour: themed";

    // The form's font red: ck1 follows it (ParentFont).
    const FormPtr red = Build(Edited({{"  Font.Color = clWindowText", "  Font.Color = clRed"}}));
    EXPECT_FALSE(GetWindowTheme(red->ck1->Handle())) << "red: drawn without the theme";
    EXPECT_TRUE(GetWindowTheme(red->edt1->Handle())) << "an edit box keeps its theme";

    red->ck1->Font().SetColor(ff::clWindowText);
    EXPECT_TRUE(GetWindowTheme(red->ck1->Handle())) << "back to the system's colour: themed again";
    red->ck1->Font().SetColor(kBlue);
    EXPECT_FALSE(GetWindowTheme(red->ck1->Handle())) << "blue: without the theme again";
}

// The colour a shown window holds on the screen at `at` (client coordinates): read from
// the window's own surface, which only its painting changes.
COLORREF OnScreen(HWND wnd, POINT at) {
    const ff::WindowDC dc(wnd);
    return GetPixel(dc.get(), at.x, at.y);
}

// A colour changed on a shown window is repainted: the form's background, and an edit box
// with a colour of its own, show the new colour once the loop has run; the old colour does
// not stay on the screen.
TEST(Colour, AColourChangedOnAShownWindowIsRepainted) {
    FormPtr form = Build(StoredDescription());
    form->Show();
    HWND wnd = form->Handle();
    HWND edit = form->edt1->Handle();
    RECT editClient{};
    GetClientRect(edit, &editClient);
    // Beyond the end of the text "editbox", inside the box's border.
    const POINT inEdit{editClient.right - 4, editClient.bottom / 2};
    const POINT inForm{4, 150};
    ASSERT_TRUE(PumpUntil([&] { return OnScreen(wnd, inForm) == Sys(COLOR_BTNFACE); }))
        << "the shown form's background, read from its surface";
    ASSERT_TRUE(PumpUntil([&] { return OnScreen(edit, inEdit) == Sys(COLOR_WINDOW); }));

    form->SetColor(kYellow);
    form->edt1->SetColor(kLime);
    PumpFor(100);
    EXPECT_EQ(OnScreen(wnd, inForm), kYellow) << "the form's old colour stayed on the screen";
    EXPECT_EQ(OnScreen(edit, inEdit), kLime) << "the edit box's old colour stayed on the screen";
}

}  // namespace
}  // namespace tests
