// The linked check box on the real window keeps edt2's enabled state in step with its own
// checked and enabled states: as loaded, by the link rule, under real input, and whenever
// the state reaches its window. Everything runs on Form2 as the program builds it, with real
// native controls and real input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness/form2/form2_facts.h"
#include "tests/support/input.h"
#include "tests/support/link_rule_table.h"
#include "tests/support/linked_check_box_fixture.h"
#include "tests/support/pump.h"
#include "tests/support/window_probe.h"

namespace tests {
namespace {

using ff::TCheckBoxState;

// An edit box that notes, each time its enabled state changes, whether another control's
// system window was enabled at that moment.
class WindowStateWatchingEdit : public ff::TEdit {
public:
    WindowStateWatchingEdit(ff::TComponent* owner, ff::TWinControl& watched) : ff::TEdit(owner), watched_(watched) {}
    std::vector<bool> watchedWindowEnabled;

protected:
    void EnabledChanged() override {
        watchedWindowEnabled.push_back(IsWindowEnabled(watched_.Handle()) != FALSE);
        ff::TEdit::EnabledChanged();
    }

private:
    ff::TWinControl& watched_;
};

// ---- Loading -----------------------------------------------------------------------------

TEST_F(LinkedCheckBoxTest, WindowLoadsTheLinkToEdt2) {
    ff::TJvLinkedControls& list = List();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->Control(), edt2());
    EXPECT_EQ(list.Items(0)->Options(), ff::loLinkChecked | ff::loLinkEnabled | ff::loForceFocus);
    EXPECT_TRUE(list.Items(0)->SavedEnabled());
    EXPECT_TRUE(list.RestoreEnabled());
    EXPECT_EQ(ck1()->State(), TCheckBoxState::cbChecked);
    EXPECT_EQ(ButtonState(ck1()), static_cast<WPARAM>(BST_CHECKED));
    EXPECT_TRUE(EnabledIs(edt2(), true));
    EXPECT_FALSE(ck1()->AllowGrayed());
    EXPECT_FALSE(ck1()->ReadOnly());
    // The link reference resolved to edt2 also watches it: its end empties the item.
    ff::Free(form->edt2);
    form->edt2 = nullptr;
    EXPECT_EQ(list.Items(0)->Control(), nullptr);
}

// The end of loading evaluates. A box loaded by hand the way the reader loads one;
// it has no parent, so no window can be created on the way and hand the state over.
TEST_F(LinkedCheckBoxTest, EndOfLoadingEvaluates) {
    ff::TEdit* edit = NewEdit(L"edtLoaded");
    auto* box = new ff::TJvCheckBox(form);
    box->SetName(L"ckLoaded");
    box->BeginLoading();
    Link(edit, ff::loLinkChecked | ff::loLinkEnabled, box);  // the list change evaluates: the box is cleared
    ASSERT_TRUE(EnabledIs(edit, false));
    box->SetState(TCheckBoxState::cbChecked);  // no window: not evaluated by itself
    EXPECT_TRUE(EnabledIs(edit, false));
    box->Loaded();
    EXPECT_FALSE(box->IsLoading());
    EXPECT_FALSE(box->HandleAllocated());
    EXPECT_TRUE(EnabledIs(edit, true));
}

// ---- The link rule -----------------------------------------------------------------------

// The one truth table of the rule (link_rule_table.h), through the real box and its windows.

TEST_F(LinkedCheckBoxTest, LinkRuleThroughTheRealBox) {
    // Each step changes one of ck1's two states, so each result follows from one evaluation.
    const std::pair<bool, bool> steps[] = {{true, true}, {true, false}, {false, false}, {false, true}, {true, true}};
    const ff::LinkOptions withAndWithoutForceFocus[] = {0, ff::loForceFocus};  // loForceFocus plays no part
    int n = 0;
    for (const LinkRuleRow& row : kLinkRuleRows)
        for (const ff::LinkOptions focus : withAndWithoutForceFocus) {
            const ff::LinkOptions options = row.options | focus;
            SCOPED_TRACE(LinkOptionsText(options));
            ck1()->SetChecked(true);
            ck1()->SetEnabled(true);
            ff::TEdit* edit = NewEdit(L"edtRule" + std::to_wstring(n++));
            Link(edit, options);
            for (auto [checked, enabled] : steps) {
                SCOPED_TRACE(testing::Message() << "checked " << checked << ", enabled " << enabled);
                ck1()->SetChecked(checked);
                ck1()->SetEnabled(enabled);
                EXPECT_TRUE(EnabledIs(edit, LinkRuleExpects(row, checked, enabled)));
                EXPECT_TRUE(EnabledIs(edt2(), checked && enabled));
            }
            List().Delete(List().Count() - 1);
            ff::Free(edit);
        }
}

// ---- Real input --------------------------------------------------------------------------

struct InputCase {
    const char* name;
    bool spaceKey;
};

class LinkedCheckBoxInput : public LinkedCheckBoxTest, public testing::WithParamInterface<InputCase> {};

TEST_P(LinkedCheckBoxInput, TogglesEdt2AndKeepsTheFocus) {
    RecordNotifications();
    if (GetParam().spaceKey) {
        ::SetFocus(ck1()->Handle());
        ASSERT_TRUE(PumpUntil([this] { return FocusedByWindows() == ck1(); }));
    }
    auto toggle = [this] {
        if (GetParam().spaceKey)
            SendKey(VK_SPACE);
        else
            Click(*ck1());
    };

    toggle();
    EXPECT_EQ(ck1()->State(), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(ButtonState(ck1()), static_cast<WPARAM>(BST_UNCHECKED));
    EXPECT_TRUE(EnabledIs(edt2(), false));
    EXPECT_TRUE(FocusIsAllOn(ck1())) << FocusDescription();

    toggle();
    EXPECT_EQ(ck1()->State(), TCheckBoxState::cbChecked);
    EXPECT_EQ(ButtonState(ck1()), static_cast<WPARAM>(BST_CHECKED));
    EXPECT_TRUE(EnabledIs(edt2(), true));
    EXPECT_TRUE(FocusIsAllOn(ck1())) << FocusDescription();

    // The focus reached ck1 straight from Windows and was never passed on.
    EXPECT_EQ(notifications, (std::vector<std::wstring>{L"exit edt1", L"enter ck1"}));
}

INSTANTIATE_TEST_SUITE_P(LinkedCheckBox, LinkedCheckBoxInput,
                         testing::Values(InputCase{"MouseClick", false}, InputCase{"SpaceKey", true}),
                         [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST_F(LinkedCheckBoxTest, PressThatLeavesTheBoxWithoutFocusIsDropped) {
    // Something on the way moves the focus away the moment ck1 is entered.
    ck1()->OnEnter = [this](ff::TComponent*) { ::SetFocus(form->edt1->Handle()); };
    Click(*ck1());
    EXPECT_EQ(ck1()->State(), TCheckBoxState::cbChecked);
    EXPECT_EQ(ButtonState(ck1()), static_cast<WPARAM>(BST_CHECKED));
    EXPECT_TRUE(EnabledIs(edt2(), true));
    EXPECT_EQ(FocusedByWindows(), form->edt1);
}

// The box's own enabled state counts whatever its check state, and changing it evaluates.
TEST_F(LinkedCheckBoxTest, DisablingTheBoxDisablesEdt2WhateverItsState) {
    const TCheckBoxState states[] = {TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked, TCheckBoxState::cbGrayed};
    for (TCheckBoxState state : states) {
        SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state));
        ck1()->SetState(state);
        ck1()->SetEnabled(false);
        EXPECT_FALSE(IsWindowEnabled(ck1()->Handle()));
        EXPECT_TRUE(EnabledIs(edt2(), false));
        // A state change while disabled still leaves edt2 disabled.
        ck1()->SetState(TCheckBoxState::cbChecked);
        EXPECT_TRUE(EnabledIs(edt2(), false));
        ck1()->SetState(state);
        ck1()->SetEnabled(true);
        EXPECT_TRUE(EnabledIs(edt2(), state == TCheckBoxState::cbChecked));
    }
}

TEST_F(LinkedCheckBoxTest, OwnEnabledChangeEvaluatesOnceTheWindowHasFollowed) {
    auto* watcher = new WindowStateWatchingEdit(form, *ck1());
    watcher->SetName(L"edtWatch");
    watcher->SetBounds(8, 268, 56, 21);
    watcher->SetParent(form);
    Link(watcher, ff::loLinkEnabled);
    watcher->watchedWindowEnabled.clear();

    ck1()->SetEnabled(false);
    EXPECT_TRUE(EnabledIs(edt2(), false));
    EXPECT_TRUE(EnabledIs(watcher, false));
    ck1()->SetEnabled(true);
    EXPECT_TRUE(EnabledIs(edt2(), true));
    EXPECT_TRUE(EnabledIs(watcher, true));
    // ck1's own window had already been disabled, then enabled, when the links followed.
    EXPECT_EQ(watcher->watchedWindowEnabled, (std::vector<bool>{false, true}));
}

TEST_F(LinkedCheckBoxTest, GrayedCountsAsNotCheckedAndAClickChecksIt) {
    ck1()->SetState(TCheckBoxState::cbGrayed);
    EXPECT_EQ(ButtonState(ck1()), static_cast<WPARAM>(BST_INDETERMINATE));
    EXPECT_TRUE(EnabledIs(edt2(), false));

    struct Step {
        bool allowGrayed;
        TCheckBoxState after;
    };
    // Grayed goes to checked; with AllowGrayed the cleared box goes to grayed, not checked.
    const Step clicks[] = {
        {false, TCheckBoxState::cbChecked},  {false, TCheckBoxState::cbUnchecked}, {false, TCheckBoxState::cbChecked},
        {true, TCheckBoxState::cbUnchecked}, {true, TCheckBoxState::cbGrayed},     {true, TCheckBoxState::cbChecked},
    };
    int i = 0;
    for (const Step& step : clicks) {
        SCOPED_TRACE(testing::Message() << "click " << ++i);
        ck1()->SetAllowGrayed(step.allowGrayed);
        Click(*ck1());
        EXPECT_EQ(ck1()->State(), step.after);
        const WPARAM shown = step.after == TCheckBoxState::cbChecked  ? BST_CHECKED
                             : step.after == TCheckBoxState::cbGrayed ? BST_INDETERMINATE
                                                                      : BST_UNCHECKED;
        EXPECT_EQ(ButtonState(ck1()), shown);
        EXPECT_TRUE(EnabledIs(edt2(), step.after == TCheckBoxState::cbChecked));
    }
}

TEST_F(LinkedCheckBoxTest, ReadOnlyInputChangesNothing) {
    for (bool checked : {true, false}) {
        SCOPED_TRACE(testing::Message() << "checked " << checked);
        ck1()->SetReadOnly(false);
        ck1()->SetChecked(checked);
        ck1()->SetReadOnly(true);
        // edt2 out of step behind the box's back: an evaluation would show by setting it back.
        edt2()->SetEnabled(!checked);
        Click(*ck1());
        EXPECT_EQ(FocusedByWindows(), ck1());
        SendKey(VK_SPACE);
        EXPECT_EQ(ck1()->Checked(), checked);
        EXPECT_EQ(ButtonState(ck1()), static_cast<WPARAM>(checked ? BST_CHECKED : BST_UNCHECKED));
        EXPECT_TRUE(EnabledIs(edt2(), !checked));
        ::SetFocus(form->edt1->Handle());
        edt2()->SetEnabled(checked);
    }
}

// ---- The state reaching the window, and the toggle ----------------------------------------

TEST_F(LinkedCheckBoxTest, StateReachingTheWindowEvaluates) {
    // BM_SETCHECK sent to ck1's window from outside the box.
    edt2()->SetEnabled(false);
    SendMessageW(ck1()->Handle(), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(EnabledIs(edt2(), true));
    // A state set by the program while the window exists.
    ck1()->SetChecked(false);
    EXPECT_EQ(ButtonState(ck1()), static_cast<WPARAM>(BST_UNCHECKED));
    EXPECT_TRUE(EnabledIs(edt2(), false));

    // A box without a window: its state change waits until the window is created.
    ff::TEdit* edit = NewEdit(L"edtLate");
    auto* box = new ff::TJvCheckBox(form);
    box->SetName(L"ckLate");
    Link(edit, ff::loLinkChecked | ff::loLinkEnabled, box);
    ASSERT_TRUE(EnabledIs(edit, false));
    box->SetState(TCheckBoxState::cbChecked);
    EXPECT_FALSE(box->HandleAllocated());
    EXPECT_TRUE(EnabledIs(edit, false));
    box->SetBounds(300, 150, 120, 17);
    box->SetParent(form);
    ASSERT_TRUE(box->HandleAllocated());
    EXPECT_EQ(ButtonState(box), static_cast<WPARAM>(BST_CHECKED));
    EXPECT_TRUE(EnabledIs(edit, true));
}

TEST_F(LinkedCheckBoxTest, ToggleEvaluatesAgainAfterTheClickNotification) {
    std::vector<bool> seenByHandler;
    ck1()->OnClick = [this, &seenByHandler](ff::TComponent*) {
        seenByHandler.push_back(edt2()->Enabled());
        edt2()->SetEnabled(!edt2()->Enabled());  // undoes the link behind the box's back
    };
    Click(*ck1());
    EXPECT_FALSE(ck1()->Checked());
    EXPECT_TRUE(EnabledIs(edt2(), false));
    Click(*ck1());
    EXPECT_TRUE(ck1()->Checked());
    EXPECT_TRUE(EnabledIs(edt2(), true));
    // The handler ran after the state had reached the window and been evaluated once.
    EXPECT_EQ(seenByHandler, (std::vector<bool>{false, true}));

    // A state set by the program is no toggle: nothing evaluates after the handler.
    ck1()->SetChecked(false);
    EXPECT_EQ(seenByHandler.back(), false);
    EXPECT_TRUE(EnabledIs(edt2(), true));
}

// The box fits its caption again whenever the caption changes after loading, judged by its
// system window. The check mark is OBM_CHECKBOXES (56 x 39) / (4, 3) = 14 x 13 under Wine:
// with no caption the box is the mark alone, 14 wide and 13 + 4 = 17 high; the stored
// caption measures 115 x 13 in Tahoma -11, so 115 + 14 + 8 = 137 wide and 17 high.
TEST_F(LinkedCheckBoxTest, ACaptionChangedAfterLoadingRefitsTheBox) {
    const ff::rules::Bounds loaded = BoundsInParent(ck1()->Handle());
    ASSERT_EQ(loaded, (ff::rules::Bounds{harness::form2::kCk1.bounds.left, harness::form2::kCk1.bounds.top, 137, 17}));
    const struct {
        const wchar_t* caption;
        int width, height;
    } steps[] = {{L"", 14, 17}, {harness::form2::kCk1Caption, 137, 17}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "caption " << testing::PrintToString(std::wstring(step.caption)));
        ck1()->SetText(step.caption);
        EXPECT_EQ(BoundsInParent(ck1()->Handle()),
                  (ff::rules::Bounds{loaded.left, loaded.top, step.width, step.height}));
    }
}

}  // namespace
}  // namespace tests
