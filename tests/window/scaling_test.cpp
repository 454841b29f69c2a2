// Load-time scaling of the real window: the font follows the screen's dots per inch, and
// every bound follows the text height N that this test measures itself. Scaling96 runs in
// the usual prefix; Scaling120 needs a prefix whose desktop has 120 dots per inch
// (HKCU\Control Panel\Desktop LogPixels) and fails at once anywhere else.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "form_fixture.h"
#include "framework/screen.h"
#include "window_oracle.h"
#include "window_probe.h"

namespace fftest {
namespace {

using ff::rules::Bounds;

class ScalingTest : public Form2Test {
protected:
    // The screen is at `dpi`, the window's font must then be `fontHeight` high, and on this
    // system the text "0" measures `expectedN` in it.
    void CheckLayout(int dpi, int fontHeight, int expectedN) {
        HDC screen = GetDC(nullptr);
        const int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(screenDpi, dpi) << "this suite must run in a Wine prefix whose desktop has " << dpi
                                  << " dots per inch (LogPixels)";
        ASSERT_EQ(ff::ScreenPixelsPerInch(), dpi);

        HWND wnd = form->Handle();
        EXPECT_EQ(form->Font().Height(), fontHeight);
        EXPECT_EQ(form->Font().Name(), L"Tahoma");

        // N: the height of "0" in the window's font on the window's own drawing surface.
        LOGFONTW lf{};
        lf.lfHeight = form->Font().Height();
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = static_cast<BYTE>(form->Font().Charset());
        lstrcpynW(lf.lfFaceName, form->Font().Name().c_str(), LF_FACESIZE);
        HFONT font = CreateFontIndirectW(&lf);
        ASSERT_NE(font, nullptr);
        const int n = ZeroHeightOn(wnd, font);
        DeleteObject(font);
        RecordProperty("measured_N", n);
        EXPECT_EQ(n, expectedN) << "the text height measured on this system";
        SCOPED_TRACE(testing::Message() << "measured N = " << n);

        const SIZE client = ClientSize(wnd);
        EXPECT_EQ(client.cx, MulDiv(form2::kClientWidth, n, form2::kTextHeight));
        EXPECT_EQ(client.cy, MulDiv(form2::kClientHeight, n, form2::kTextHeight));

        struct Stored {
            ff::TWinControl* control;
            Bounds bounds;
        };
        const Stored stored[] = {
            {form->edt1, StoredBounds(form2::kEdt1)}, {form->ck1, StoredBounds(form2::kCk1)},
            {form->edt2, StoredBounds(form2::kEdt2)}, {form->txt1, StoredBounds(form2::kTxt1)},
            {form->txt2, StoredBounds(form2::kTxt2)},
        };
        for (const Stored& s : stored) {
            SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(s.control->Name()));
            HWND h = s.control->Handle();
            // No control scales its font by itself: each takes the window's.
            EXPECT_EQ(FontOfWindow(h).lfHeight, fontHeight);

            Bounds expected = ff::rules::ScaleBounds(s.bounds, n, 13);
            if (s.control == form->edt1 || s.control == form->edt2) {
                const TEXTMETRICW tm = MetricsOn(h, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
                expected.height = tm.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER);
            } else if (s.control == form->ck1) {
                const SIZE fitted = FittedCheckBoxSize(h);
                expected.width = fitted.cx;
                expected.height = fitted.cy;
            }
            const Bounds real = BoundsInParent(h);
            EXPECT_EQ(real, expected);
            EXPECT_EQ((Bounds{s.control->Left(), s.control->Top(), s.control->Width(), s.control->Height()}), real);
        }
        // The whole-window oracle works the same scaling out on its own.
        const std::vector<std::string> mismatches = StoredWindowMismatches(wnd, OracleStage::kShown);
        EXPECT_TRUE(mismatches.empty()) << Joined(mismatches);
    }
};

using Scaling96Test = ScalingTest;
using Scaling120Test = ScalingTest;

// At 96 dots per inch the stored font stays and Tahoma measures the stored text height, so
// nothing is scaled: the rule leaves every stored bound as it is.
TEST_F(Scaling96Test, StoredLayoutAtTheLayoutsOwnDotsPerInch) { CheckLayout(96, -11, 13); }

// At 120 dots per inch the font becomes MulDiv(-11, 120, 96) = -14, in which Wine's Tahoma
// measures 17, and every bound is scaled by 17/13.
TEST_F(Scaling120Test, LayoutFollowsTheMeasuredTextHeight) { CheckLayout(120, -14, 17); }

}  // namespace
}  // namespace fftest
