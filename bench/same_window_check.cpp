// Before the in-process figures: the framework's window and the baseline's must be the
// same window for the figures to mean anything. Both are built here and compared, and
// every difference is printed.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "bench/baseline/baseline_window.h"
#include "bench/failures.h"
#include "bench/figures.h"
#include "bench/in_process.h"
#include "bench/report.h"
#include "window/Unit2.h"

namespace bench {

// Differences are counted and printed but do not call Fail, so the figures that follow are still
// taken. Only a baseline that cannot be created counts as a failed measurement, and then the form
// already made is freed before returning.
void CompareWindows() {
    Heading("Same window? (framework's Form2 against the baseline's, both built in this process)");
    TForm2* form = MakeForm2();
    form->CreateAllHandles();
    baseline::Window b;
    if (!baseline::Create(Instance(), b, false)) {
        Fail("the baseline window could not be created");
        FreeForm2();
        return;
    }
    int differences = 0;
    // Gives bounds relative to the parent's client area, so two forms at different places on the
    // screen can still match. With the client origin at (100,50), a control at screen (110,70)
    // comes out at (10,20). The RECT is passed as its two corner points, hence the count of 2.
    auto rectIn = [](HWND wnd) {
        RECT r;
        GetWindowRect(wnd, &r);
        MapWindowPoints(nullptr, GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT fc, bc;
    GetClientRect(form->Handle(), &fc);
    GetClientRect(b.form, &bc);
    // A client rectangle starts at (0,0), so right and bottom are its width and height.
    if (fc.right != bc.right || fc.bottom != bc.bottom) {
        std::printf("  client area: %ldx%ld against %ldx%ld\n", fc.right, fc.bottom, bc.right, bc.bottom);
        ++differences;
    }
    const struct {
        const char* name;
        ff::TWinControl* ours;
        HWND base;
    } pairs[] = {{"edt1", form->edt1, b.edt1},
                 {"ck1", form->ck1, b.ck1},
                 {"edt2", form->edt2, b.edt2},
                 {"txt1", form->txt1, b.txt1},
                 {"txt2", form->txt2, b.txt2}};
    // Bounds, text and styles are counted separately, so one control can add up to three
    // differences.
    for (const auto& p : pairs) {
        HWND ours = p.ours->Handle();
        const RECT a = rectIn(ours), c = rectIn(p.base);
        if (!EqualRect(&a, &c)) {
            std::printf("  %s: bounds (%ld,%ld,%ld,%ld) against (%ld,%ld,%ld,%ld)%s\n", p.name, a.left, a.top,
                        a.right - a.left, a.bottom - a.top, c.left, c.top, c.right - c.left, c.bottom - c.top,
                        p.base == b.ck1 ? " (the check box fits its size to its caption)" : "");
            ++differences;
        }
        // Zeroed buffers compare as empty strings if a text cannot be read. Only the first 511
        // characters are compared.
        wchar_t ta[512] = {}, tb[512] = {};
        GetWindowTextW(ours, ta, 512);
        GetWindowTextW(p.base, tb, 512);
        if (wcscmp(ta, tb) != 0) {
            std::printf("  %s: texts differ\n", p.name);
            ++differences;
        }
        const DWORD sa = static_cast<DWORD>(GetWindowLongPtrW(ours, GWL_STYLE));
        const DWORD sb = static_cast<DWORD>(GetWindowLongPtrW(p.base, GWL_STYLE));
        const DWORD xa = static_cast<DWORD>(GetWindowLongPtrW(ours, GWL_EXSTYLE));
        const DWORD xb = static_cast<DWORD>(GetWindowLongPtrW(p.base, GWL_EXSTYLE));
        // The style words must match bit for bit, including state bits such as visible or
        // disabled.
        if (sa != sb || xa != xb) {
            std::printf("  %s: styles %08lx/%08lx against %08lx/%08lx%s\n", p.name, static_cast<unsigned long>(sa),
                        static_cast<unsigned long>(xa), static_cast<unsigned long>(sb), static_cast<unsigned long>(xb),
                        p.base == b.ck1 ? " (the framework's box keeps its state itself: BS_3STATE)" : "");
            ++differences;
        }
    }
    std::printf("  %d difference(s)\n", differences);
    // Both windows go before the last pump, so messages left by their destruction are handled here
    // and not inside the next measurement.
    baseline::Destroy(b);
    FreeForm2();
    PumpOurs();
}

}  // namespace bench
