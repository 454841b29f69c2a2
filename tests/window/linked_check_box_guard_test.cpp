// The linked check box's evaluation guard: an evaluation asked for inside another, or while
// the box goes, is dropped; a linked control that fails while it is set leaves the guard
// clear, and a failure during destruction is reported, not passed on.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "framework/application/application.h"
#include "tests/support/box_watcher.h"
#include "tests/support/input.h"
#include "tests/support/linked_check_box_fixture.h"
#include "tests/support/report_watch.h"

namespace tests {
namespace {

// Runs `onEnable` (once) when it is enabled, from inside whatever set it.
class ReentrantControl : public ff::TControl {
public:
    explicit ReentrantControl(ff::TComponent* owner) : ff::TControl(owner) {}
    std::function<void()> onEnable;

protected:
    void EnabledChanged() override {
        if (!Enabled() || !onEnable) return;
        auto run = std::move(onEnable);
        onEnable = nullptr;
        run();
    }
};

// Fails (once, while armed) when its enabled state is set.
class ThrowingControl : public ff::TControl {
public:
    explicit ThrowingControl(ff::TComponent* owner) : ff::TControl(owner) {}
    bool armed = false;

protected:
    void EnabledChanged() override {
        if (!armed) return;
        armed = false;
        throw ff::Exception(L"refused by the test control");
    }
};

// ---- The re-entry guard --------------------------------------------------------------------

TEST_F(LinkedCheckBoxTest, EvaluationInsideAnEvaluationIsDropped) {
    auto* reentrant = new ReentrantControl(form);
    auto* plain = new ff::TControl(form);
    Link(reentrant, ff::loLinkChecked | ff::loLinkEnabled);
    Link(plain, ff::loLinkEnabled);
    ck1()->SetChecked(false);
    ASSERT_FALSE(reentrant->Enabled());
    ASSERT_TRUE(plain->Enabled());

    bool edt2DuringNested = false, plainDuringNested = false;
    reentrant->onEnable = [&] {
        ck1()->SetEnabled(false);  // which asks for an evaluation of its own, now
        edt2DuringNested = edt2()->Enabled();
        plainDuringNested = plain->Enabled();
    };
    ck1()->SetChecked(true);
    EXPECT_FALSE(IsWindowEnabled(ck1()->Handle()));
    // The nested request changed nothing...
    EXPECT_TRUE(edt2DuringNested);
    EXPECT_TRUE(plainDuringNested);
    // ...the running evaluation read ck1's states afresh for the items after it...
    EXPECT_FALSE(plain->Enabled());
    // ...and the request was dropped, not run afterwards.
    EXPECT_TRUE(EnabledIs(edt2(), true));
    EXPECT_TRUE(reentrant->Enabled());

    ck1()->CheckLinkedControls();
    EXPECT_TRUE(EnabledIs(edt2(), false));
    EXPECT_FALSE(reentrant->Enabled());
}

// A released control whose enabled change asks the box for an evaluation while the box and
// its list are going: the request finds nothing left to evaluate.
TEST_F(LinkedCheckBoxTest, EvaluationAskedForWhileTheBoxGoes) {
    auto* reentrant = new ReentrantControl(form);
    Link(reentrant, ff::loLinkChecked | ff::loLinkEnabled);  // saved True
    ck1()->SetChecked(false);                                // held disabled
    ASSERT_FALSE(reentrant->Enabled());
    int asked = 0;
    ff::TJvCheckBox* box = ck1();
    reentrant->onEnable = [&] {
        ++asked;
        box->CheckLinkedControls();
    };
    ff::Free(form->ck1);
    form->ck1 = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(reentrant->Enabled());
    EXPECT_TRUE(EnabledIs(edt2(), true));
}

// Destruction cannot pass a failure on. A linked control that fails while the box gives it
// back its enabled state (the box is freed), or while the box evaluates after another
// linked control went (that control is freed): the failure goes to the report with the box
// as sender, the destruction completes, and the program goes on.
TEST_F(LinkedCheckBoxTest, FailureWhileDestroyingIsReportedAndTheDestructionCompletes) {
    ReportWatch watch;
    const std::vector<ff::TComponent*>& reported = watch.Senders();
    for (bool freeTheBox : {false, true}) {
        SCOPED_TRACE(freeTheBox ? "the box is freed" : "a linked control is freed");
        watch.Clear();
        BoxWatcher boxes;
        auto* thrower = new ThrowingControl(form);
        Link(thrower, ff::loLinkChecked | ff::loLinkEnabled);  // saved True
        ff::TEdit* other = NewEdit(L"edtOther");
        Link(other, ff::loLinkChecked | ff::loLinkEnabled);  // saved True, after the thrower in the list
        ck1()->SetChecked(false);                            // both held disabled
        ff::TJvCheckBox* box = ck1();
        thrower->armed = true;
        if (freeTheBox) {
            ff::Free(form->ck1);  // items go last first: other, the thrower, edt2
            form->ck1 = nullptr;
            EXPECT_TRUE(other->Enabled()) << "restored before the failure";
            EXPECT_TRUE(edt2()->Enabled()) << "restored after the failure";
        } else {
            thrower->armed = false;
            thrower->SetEnabled(true);  // behind the link's back: the next evaluation changes it
            thrower->armed = true;
            ff::Free(other);
            EXPECT_EQ(List().Items(2)->Control(), nullptr) << "the item let go of the freed control";
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "the failure was reported";
        EXPECT_EQ(boxes.Boxes()[0].text, L"refused by the test control.");
        EXPECT_EQ(reported, std::vector<ff::TComponent*>{box});
        if (freeTheBox) break;
        List().Delete(2);
        List().Delete(1);
        ff::Free(thrower);
    }
}

TEST_F(LinkedCheckBoxTest, FailureWhileSettingEnabledClearsTheGuard) {
    auto* thrower = new ThrowingControl(form);
    auto* plain = new ff::TControl(form);
    Link(thrower, ff::loLinkChecked | ff::loLinkEnabled);
    Link(plain, ff::loLinkChecked | ff::loLinkEnabled);
    ASSERT_TRUE(plain->Enabled());

    // Caused by the program: the failure passes to the caller, the items after keep their state.
    thrower->armed = true;
    const Raised failure = RaisedBy<ff::Exception>([&] { ck1()->SetEnabled(false); });
    EXPECT_TRUE(failure.raised);
    EXPECT_EQ(failure.message, L"refused by the test control");
    EXPECT_TRUE(plain->Enabled());
    EXPECT_TRUE(EnabledIs(edt2(), false));  // before the failing item
    ck1()->CheckLinkedControls();
    EXPECT_FALSE(plain->Enabled());

    // Caused by a click: the window's guard reports it, and the toggle's own evaluation runs.
    ck1()->SetEnabled(true);
    ASSERT_TRUE(plain->Enabled());
    BoxWatcher boxes;
    thrower->armed = true;
    Click(*ck1());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"refused by the test control.");
    EXPECT_FALSE(ck1()->Checked());
    EXPECT_FALSE(plain->Enabled());
    EXPECT_TRUE(EnabledIs(edt2(), false));
}

}  // namespace
}  // namespace tests
