// The linked check box passes a focus request on to the first windowed target of an item
// with loForceFocus, without testing whether it can take it; the focus the window hands
// back on reactivation is never passed on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exceptions.h"
#include "tests/support/box_watcher.h"
#include "tests/support/input.h"
#include "tests/support/linked_check_box_fixture.h"
#include "tests/support/pump.h"

namespace tests {
namespace {

// ---- Forced focus --------------------------------------------------------------------------

TEST_F(LinkedCheckBoxTest, SetFocusWhileCheckedEndsOnEdt2) {
    RecordNotifications();
    ck1()->SetFocus();
    EXPECT_TRUE(FocusIsAllOn(edt2())) << FocusDescription();
    EXPECT_EQ(notifications, (std::vector<std::wstring>{L"exit edt1", L"enter ck1", L"exit ck1", L"enter edt2"}));
}

TEST_F(LinkedCheckBoxTest, SetFocusWhileClearedFailsAndKeepsTheFocusOnCk1) {
    BoxWatcher boxes;
    ck1()->SetChecked(false);
    RecordNotifications();
    const Raised failure = RaisedBy<ff::EInvalidOperation>([&] { ck1()->SetFocus(); });
    EXPECT_TRUE(failure.raised);
    EXPECT_EQ(failure.message, L"Cannot focus a disabled or invisible window");
    EXPECT_EQ(failure.className, L"EInvalidOperation");
    EXPECT_TRUE(FocusIsAllOn(ck1())) << FocusDescription();
    PumpFor(50);
    EXPECT_TRUE(FocusIsAllOn(ck1())) << FocusDescription();
    EXPECT_EQ(notifications, (std::vector<std::wstring>{L"exit edt1", L"enter ck1"}));
    EXPECT_TRUE(EnabledIs(edt2(), false));
    EXPECT_FALSE(ck1()->Checked());
    EXPECT_TRUE(boxes.Boxes().empty());  // a direct call: nobody reports it
}

enum class FirstItem { NoControl, NotWindowed, WindowedWithoutForceFocus, TargetCannotFocus };
struct ForceFocusCase {
    const char* name;
    FirstItem first;
};

class LinkedCheckBoxForceFocus : public LinkedCheckBoxTest, public testing::WithParamInterface<ForceFocusCase> {};

// Items: [first, edtB with loForceFocus, edtC with loForceFocus]. Only edtB is asked.
TEST_P(LinkedCheckBoxForceFocus, OnlyTheFirstWindowedTargetIsAsked) {
    List().Clear();
    RecordNotifications();
    switch (GetParam().first) {
    case FirstItem::NoControl: Link(nullptr, ff::loLinkChecked | ff::loLinkEnabled | ff::loForceFocus); break;
    case FirstItem::NotWindowed: {
        auto* plain = new ff::TControl(form);
        plain->SetName(L"plain");
        plain->SetParent(form);
        Link(plain, ff::loLinkChecked | ff::loLinkEnabled | ff::loForceFocus);
        break;
    }
    case FirstItem::WindowedWithoutForceFocus: Link(NewEdit(L"edtA"), ff::loLinkChecked | ff::loLinkEnabled); break;
    case FirstItem::TargetCannotFocus: break;
    }
    const bool failing = GetParam().first == FirstItem::TargetCannotFocus;
    ff::TEdit* b = NewEdit(L"edtB");
    ff::TEdit* c = NewEdit(L"edtC");
    // The failing target is held disabled by its own link while ck1 is checked.
    Link(b, failing ? (ff::loLinkChecked | ff::loInvertChecked | ff::loForceFocus)
                    : (ff::loLinkChecked | ff::loLinkEnabled | ff::loForceFocus));
    Link(c, ff::loLinkChecked | ff::loLinkEnabled | ff::loForceFocus);
    ASSERT_TRUE(ck1()->Checked());
    ASSERT_TRUE(EnabledIs(c, true));

    if (failing) {
        EXPECT_THROW(ck1()->SetFocus(), ff::EInvalidOperation);
        EXPECT_TRUE(FocusIsAllOn(ck1())) << FocusDescription();
        EXPECT_EQ(notifications, (std::vector<std::wstring>{L"exit edt1", L"enter ck1"}));
    } else {
        EXPECT_NO_THROW(ck1()->SetFocus());
        EXPECT_TRUE(FocusIsAllOn(b)) << FocusDescription();
        EXPECT_EQ(notifications, (std::vector<std::wstring>{L"exit edt1", L"enter ck1", L"exit ck1", L"enter edtB"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    LinkedCheckBox, LinkedCheckBoxForceFocus,
    testing::Values(ForceFocusCase{"FirstItemWithoutControl", FirstItem::NoControl},
                    ForceFocusCase{"FirstItemNotWindowed", FirstItem::NotWindowed},
                    ForceFocusCase{"FirstItemWithoutForceFocus", FirstItem::WindowedWithoutForceFocus},
                    ForceFocusCase{"FirstTargetCannotFocus", FirstItem::TargetCannotFocus}),
    [](const testing::TestParamInfo<ForceFocusCase>& info) { return std::string(info.param.name); });

TEST_F(LinkedCheckBoxTest, Edt2DestroyedWhileTheWindowRuns) {
    RecordNotifications();
    EvaluationProbe* probe = NewProbe();
    ff::Free(form->edt2);
    form->edt2 = nullptr;
    EXPECT_EQ(probe->evaluations, 1);
    ASSERT_EQ(List().Count(), 2);
    EXPECT_EQ(List().Items(0)->Control(), nullptr);
    EXPECT_EQ(List().Items(0)->Options(), ff::loLinkChecked | ff::loLinkEnabled | ff::loForceFocus);

    // Evaluations pass the empty item over.
    Click(*ck1());
    EXPECT_FALSE(ck1()->Checked());
    Click(*ck1());
    EXPECT_TRUE(ck1()->Checked());
    EXPECT_EQ(probe->evaluations, 5);  // two per click, one at the removal

    Click(*form->edt1);
    ASSERT_EQ(FocusedByWindows(), form->edt1);
    notifications.clear();
    EXPECT_NO_THROW(ck1()->SetFocus());
    EXPECT_TRUE(FocusIsAllOn(ck1())) << FocusDescription();
    EXPECT_EQ(notifications, (std::vector<std::wstring>{L"exit edt1", L"enter ck1"}));
}

// Focus that comes back to ck1 when the window is activated again is handed over directly,
// so it stays there even with edt2 able to take it.
TEST_F(LinkedCheckBoxTest, FocusHandedBackOnReactivationStaysOnCk1) {
    Click(*ck1());
    Click(*ck1());
    ASSERT_TRUE(ck1()->Checked());
    ASSERT_TRUE(FocusIsAllOn(ck1())) << FocusDescription();
    RecordNotifications();
    HWND other = CreateWindowExW(0, L"STATIC", L"other window", WS_POPUP | WS_VISIBLE, 700, 600, 120, 40, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    ASSERT_TRUE(PumpUntil([this] { return !form->Active(); }));
    SetForegroundWindow(form->Handle());
    SetActiveWindow(form->Handle());
    ASSERT_TRUE(PumpUntil([this] { return form->Active(); }));
    DestroyWindow(other);
    PumpFor(50);
    EXPECT_TRUE(FocusIsAllOn(ck1())) << FocusDescription();
    for (const std::wstring& n : notifications) EXPECT_NE(n, L"enter edt2");
}

}  // namespace
}  // namespace tests
