// A failed measurement of text or of the screen is a failure of its caller, never a
// number: each call of the system functions that measure (the text metrics and extents,
// DrawText's measuring) fails in turn during the construction of Form2, and the
// construction must fail with EOutOfResources; the next construction must give the same
// window as a clean one, so nothing wrong was kept. An executable of its own: the screen's
// resolution and the surface text is measured on are made once per process, and the first
// try of each must be the one that fails.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/base/screen.h"
#include "framework/base/win32_handles.h"
#include "tests/failure_points/failure_points.h"
#include "tests/failure_points/system_call_failures.h"
#include "tests/support/input.h"
#include "tests/support/test_application.h"
#include "window/Unit2.h"

namespace tests {
namespace {

using tests::failure_points::FailurePoints;
using tests::failure_points::SystemCallFailures;

// The innermost failure: the reader wraps a failure inside a property's setting in its own.
const ff::Exception& Innermost(const ff::Exception& e) {
    const ff::Exception* inner = &e;
    while (inner->Inner()) inner = inner->Inner();
    return *inner;
}

// The windows of Form2 as the system has them: each control's window rectangle in the
// form's client coordinates, and the client size.
std::vector<RECT> Geometry(TForm2& form) {
    std::vector<RECT> g;
    RECT client{};
    GetClientRect(form.Handle(), &client);
    g.push_back(client);
    for (ff::TWinControl* c : {static_cast<ff::TWinControl*>(form.edt1), static_cast<ff::TWinControl*>(form.ck1),
                               static_cast<ff::TWinControl*>(form.edt2), static_cast<ff::TWinControl*>(form.txt1),
                               static_cast<ff::TWinControl*>(form.txt2)}) {
        RECT r{};
        GetWindowRect(c->Handle(), &r);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
        g.push_back(r);
    }
    return g;
}

std::string Text(const std::vector<RECT>& g) {
    std::string s;
    char part[64];
    for (const RECT& r : g) {
        std::snprintf(part, sizeof part, "(%ld,%ld,%ld,%ld) ", r.left, r.top, r.right, r.bottom);
        s += part;
    }
    return s;
}

class MeasurementFailures : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_GT(SystemCallFailures::Install(), 20); }
};

// First in this process: nothing has read the resolution yet.
TEST_F(MeasurementFailures, AFailedReadOfTheScreensResolutionIsRaisedAndNotKept) {
    const tests::failure_points::PointId getDC = FailurePoints::Find("GetDC");
    ASSERT_GE(getDC, 0);
    {
        FailurePoints::Arm(getDC, 1);
        FailurePoints::Session session;
        EXPECT_THROW(ff::ScreenPixelsPerInch(), ff::EOutOfResources);
        EXPECT_TRUE(FailurePoints::Fired());
    }
    const int real = GetDeviceCaps(ff::WindowDC(nullptr).get(), LOGPIXELSY);
    EXPECT_EQ(ff::ScreenPixelsPerInch(), real);
}

void Construct(std::vector<RECT>* geometry) {
    TForm2* form = nullptr;
    try {
        form = new TForm2(ff::Application);
        form->CreateAllHandles();
    } catch (...) {
        ff::Free(form);
        throw;
    }
    if (geometry) {
        FailurePoints::Pause pause;
        *geometry = Geometry(*form);
    }
    ff::Free(form);
}

// Second: no form has been built yet, so nothing has made the measuring surface.
TEST_F(MeasurementFailures, AFailedMeasuringSurfaceFailsTheConstructionAndIsNotKept) {
    TestApplication::Get().ForgetMainForm();
    const tests::failure_points::PointId surface = FailurePoints::Find("CreateCompatibleDC");
    ASSERT_GE(surface, 0);
    {
        FailurePoints::Arm(surface, 1);
        FailurePoints::Session session;
        try {
            Construct(nullptr);
            ADD_FAILURE() << "the construction reported success";
        } catch (const ff::Exception& e) {
            EXPECT_STREQ(Innermost(e).ClassName(), L"EOutOfResources");
        }
        EXPECT_TRUE(FailurePoints::Fired()) << "the first construction made no measuring surface";
    }
    SettleInput();
    std::vector<RECT> next;
    Construct(&next);
    ASSERT_GT(next[1].bottom - next[1].top, 12) << "edt1 is no taller than its borders: " << Text(next);
}

TEST_F(MeasurementFailures, EveryFailedMeasurementFailsTheConstruction) {
    TestApplication::Get().ForgetMainForm();
    const auto construct = &Construct;
    std::vector<RECT> clean;
    construct(&clean);
    ASSERT_GT(clean[1].bottom - clean[1].top, 12) << "edt1 is no taller than its borders: " << Text(clean);

    int failed = 0;
    for (const char* function : {"GetTextMetricsW", "GetTextExtentPoint32W", "DrawTextW"}) {
        const tests::failure_points::PointId point = FailurePoints::Find(function);
        ASSERT_GE(point, 0) << function;
        long passes = 0;
        {
            FailurePoints::Session session;
            construct(nullptr);
            passes = FailurePoints::Passes(point);
        }
        EXPECT_GT(passes, 0) << function << " is not called while Form2 is built";
        for (long k = 1; k <= passes; ++k) {
            SCOPED_TRACE(std::string(function) + ":" + std::to_string(k));
            FailurePoints::Arm(point, k);
            {
                FailurePoints::Session session;
                try {
                    construct(nullptr);
                    ADD_FAILURE() << "the construction reported success";
                } catch (const ff::Exception& e) {
                    EXPECT_STREQ(Innermost(e).ClassName(), L"EOutOfResources");
                    ++failed;
                } catch (...) {
                    ADD_FAILURE() << "a failure outside the framework's family";
                }
            }
            SettleInput();
            std::vector<RECT> next;
            construct(&next);
            EXPECT_EQ(Text(next), Text(clean)) << "the next construction differs";
        }
    }
    std::printf("[ figures  ] measurements failed in turn: %d\n", failed);
}

}  // namespace
}  // namespace tests
