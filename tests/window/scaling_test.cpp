// Load-time scaling of the real window: the font follows the screen's dots per inch, and
// every bound follows the height N of the text "0" in that font. Scaling96 runs in the
// usual prefix; Scaling120 needs a prefix whose desktop has 120 dots per inch
// (HKCU\Control Panel\Desktop LogPixels). Under Wine each runs in a prefix made for it, so
// another resolution there fails at once; on a Windows desktop of another resolution (the
// user's own setting) the suite is skipped.
//
// Every expected number below is written out: worked by hand from the rules with the
// system's measures of Wine's Tahoma (measured once and written here), so a rounding or a
// term wrong in the framework cannot be wrong the same way in the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/base/screen.h"
#include "framework/base/win32_handles.h"
#include "tests/support/form_fixture.h"
#include "tests/support/window_oracle.h"
#include "tests/support/window_probe.h"

namespace tests {
namespace {

using ff::rules::Bounds;

// Wine's ntdll exports its version; Windows' does not.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

struct Layout {
    int dpi;
    int fontHeight;  // the window's font, in pixels
    int n;           // the height of "0" in that font
    SIZE client;
    Bounds edt1, ck1, edt2, txt1, txt2;
};

// At 96 dots per inch the stored font (Tahoma, -11) stays; "0" measures 13 in it, the
// stored text height, so no bound is scaled. The edit boxes are tmHeight 13 + 8 x
// SM_CYBORDER 1 = 21 high, as stored. ck1 fits its caption: "the faulty JVcheckbox"
// measures 115 x 13 in Tahoma -11; the check mark is OBM_CHECKBOXES (56 x 39) / (4, 3) =
// 14 x 13; so 115 + 14 + 8 = 137 wide and max(13, 13 + 4) = 17 high.
constexpr Layout k96{96,
                     -11,
                     13,
                     {538, 290},
                     {32, 32, 121, 21},
                     {32, 72, 137, 17},
                     {72, 95, 121, 21},
                     {233, 8, 297, 137},
                     {8, 168, 522, 97}};

// At 120 dots per inch the font becomes MulDiv(-11, 120, 96) = -14, in which "0" measures
// 17, and every bound is scaled by 17/13 (MulDiv rounds to the nearest):
//   client  MulDiv(538, 17, 13) = 9146/13 = 703.54 -> 704; MulDiv(290, 17, 13) = 4930/13 = 379.2 -> 379
//   edt1    left = top = MulDiv(32, 17, 13) = 544/13 = 41.8 -> 42; right MulDiv(153, 17, 13) = 200.1
//           -> 200, width 200 - 42 = 158; height tmHeight 17 + 8 = 25 (an edit box follows its font)
//   ck1     left 42, top MulDiv(72, 17, 13) = 1224/13 = 94.2 -> 94; the caption measures 142 x 17
//           in Tahoma -14: width 142 + 14 + 8 = 164, height max(17, 17) = 17
//   edt2    left 94, top MulDiv(95, 17, 13) = 1615/13 = 124.2 -> 124; right MulDiv(193, 17, 13) =
//           252.4 -> 252, width 158; height 25
//   txt1    left MulDiv(233, 17, 13) = 3961/13 = 304.7 -> 305, top MulDiv(8, 17, 13) = 136/13 = 10.46 -> 10;
//           right MulDiv(530, 17, 13) = 693.1 -> 693, width 388; bottom MulDiv(145, 17, 13) =
//           189.6 -> 190, height 180
//   txt2    left 10, top MulDiv(168, 17, 13) = 219.7 -> 220; right 693, width 683; bottom
//           MulDiv(265, 17, 13) = 346.54 -> 347, height 127
constexpr Layout k120{120,
                      -14,
                      17,
                      {704, 379},
                      {42, 42, 158, 25},
                      {42, 94, 164, 17},
                      {94, 124, 158, 25},
                      {305, 10, 388, 180},
                      {10, 220, 683, 127}};

class ScalingTest : public Form2Test {
protected:
    void CheckLayout(const Layout& want) {
        {
            const ff::WindowDC screen(nullptr);
            ASSERT_TRUE(screen);
            const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
            if (dpi != want.dpi) {
                ASSERT_FALSE(UnderWine()) << "this suite must run in a Wine prefix whose desktop has " << want.dpi
                                          << " dots per inch (LogPixels), not " << dpi;
                GTEST_SKIP() << "the desktop has " << dpi << " dots per inch; this layout is worked out for "
                             << want.dpi;
            }
        }
        ASSERT_EQ(ff::ScreenPixelsPerInch(), want.dpi);

        HWND wnd = form->Handle();
        EXPECT_EQ(form->Font().Height(), want.fontHeight);
        EXPECT_EQ(form->Font().Name(), L"Tahoma");

        // N: the height of "0" in the window's font on the window's own drawing surface.
        LOGFONTW lf{};
        lf.lfHeight = form->Font().Height();
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = static_cast<BYTE>(form->Font().Charset());
        lstrcpynW(lf.lfFaceName, form->Font().Name().c_str(), LF_FACESIZE);
        const ff::UniqueFont font(CreateFontIndirectW(&lf));
        ASSERT_TRUE(font);
        const int n = ZeroHeightOn(wnd, font.get());
        RecordProperty("measured_N", n);
        EXPECT_EQ(n, want.n) << "the text height measured on this system";

        const SIZE client = ClientSize(wnd);
        EXPECT_EQ(client.cx, want.client.cx);
        EXPECT_EQ(client.cy, want.client.cy);

        const struct {
            ff::TWinControl* control;
            Bounds bounds;
        } controls[] = {
            {form->edt1, want.edt1}, {form->ck1, want.ck1},   {form->edt2, want.edt2},
            {form->txt1, want.txt1}, {form->txt2, want.txt2},
        };
        for (const auto& c : controls) {
            SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(c.control->Name()));
            HWND h = c.control->Handle();
            // No control scales its font by itself: each takes the window's.
            EXPECT_EQ(FontOfWindow(h).lfHeight, want.fontHeight);
            const Bounds real = BoundsInParent(h);
            EXPECT_EQ(real, c.bounds);
            EXPECT_EQ((Bounds{c.control->Left(), c.control->Top(), c.control->Width(), c.control->Height()}), real);
        }
        // The whole-window oracle works the same scaling out on its own.
        const std::vector<std::string> mismatches = StoredWindowMismatches(wnd, OracleStage::kShown);
        EXPECT_TRUE(mismatches.empty()) << Joined(mismatches);
    }
};

using Scaling96Test = ScalingTest;
using Scaling120Test = ScalingTest;

TEST_F(Scaling96Test, StoredLayoutAtTheLayoutsOwnDotsPerInch) { CheckLayout(k96); }

TEST_F(Scaling120Test, LayoutFollowsTheMeasuredTextHeight) { CheckLayout(k120); }

}  // namespace
}  // namespace tests
