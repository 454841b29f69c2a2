// The linked check box on the real window: ck1 keeps edt2's enabled state in step with its
// own checked and enabled states, and passes a focus request on to edt2. Everything runs on
// Form2 as the program builds it, with real native controls and real input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "box_watcher.h"
#include "core/description_parser.h"
#include "core/exceptions.h"
#include "form_fixture.h"
#include "framework/application.h"
#include "framework/edit.h"
#include "framework/linked_check_box.h"
#include "framework/properties.h"
#include "input.h"
#include "pump.h"
#include "report_watch.h"

namespace fftest {
namespace {

using ff::TCheckBoxState;
constexpr ff::LinkOptions LC = ff::loLinkChecked;
constexpr ff::LinkOptions LE = ff::loLinkEnabled;
constexpr ff::LinkOptions IC = ff::loInvertChecked;
constexpr ff::LinkOptions IE = ff::loInvertEnabled;
constexpr ff::LinkOptions FF = ff::loForceFocus;

// A control without a window of its own: it can be linked but can never hold the focus.
class PlainControl : public ff::TControl {
public:
    explicit PlainControl(ff::TComponent* owner) : ff::TControl(owner) {}
};

// Counts the evaluations that reach its item. An evaluation that changes nothing leaves no
// trace, so the probe makes every one a change: linked with loLinkEnabled to an enabled box,
// each evaluation sets it enabled; it counts that and drops back to disabled at once.
class EvaluationProbe : public ff::TControl {
public:
    explicit EvaluationProbe(ff::TComponent* owner) : ff::TControl(owner) { SetEnabled(false); }
    int evaluations = 0;

protected:
    void EnabledChanged() override {
        if (!Enabled()) return;
        ++evaluations;
        SetEnabled(false);
    }
};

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

// Records every WM_ENABLE a system window receives, by subclassing it. It sees whatever
// enables or disables the window for as long as the window's control keeps its window.
class EnableRecorder {
public:
    explicit EnableRecorder(HWND wnd) : wnd_(wnd) {
        current_ = this;
        previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~EnableRecorder() {
        if (IsWindow(wnd_) && GetWindowLongPtrW(wnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Proc))
            SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        current_ = nullptr;
    }
    EnableRecorder(const EnableRecorder&) = delete;
    EnableRecorder& operator=(const EnableRecorder&) = delete;

    std::vector<bool> changes;

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
        EnableRecorder* self = current_;
        if (self && msg == WM_ENABLE) self->changes.push_back(w != 0);
        return CallWindowProcW(self ? self->previous_ : DefWindowProcW, wnd, msg, w, l);
    }
    static inline EnableRecorder* current_ = nullptr;
    HWND wnd_;
    WNDPROC previous_ = nullptr;
};

// Both the control's Enabled and its system window agree with `expected`.
testing::AssertionResult EnabledIs(ff::TWinControl* control, bool expected) {
    const bool flag = control->Enabled();
    const bool window = IsWindowEnabled(control->Handle()) != FALSE;
    if (flag == expected && window == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << control->Name() << ": Enabled " << flag << ", window enabled " << window
                                       << ", expected " << expected;
}

WPARAM ButtonState(ff::TWinControl* box) { return static_cast<WPARAM>(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0)); }

class LinkedCheckBoxTest : public Form2Test {
protected:
    ff::TJvCheckBox* ck1() const { return form->ck1; }
    ff::TEdit* edt2() const { return form->edt2; }
    ff::TJvLinkedControls& List() const { return form->ck1->LinkedControls(); }

    // A further edit box on the window, below the static texts, with its window.
    ff::TEdit* NewEdit(const std::wstring& name) {
        auto* edit = new ff::TEdit(form);
        edit->SetName(name);
        edit->SetBounds(8 + 60 * (editCount_++ % 8), 268, 56, 21);
        edit->SetParent(form);
        EXPECT_TRUE(edit->HandleAllocated());
        Track(edit);
        return edit;
    }

    // Records enter and exit of a control made by the test, in the same list as
    // RecordNotifications does for the window's own controls.
    void Track(ff::TWinControl* control) {
        control->OnEnter = [this](ff::TComponent* s) { notifications.push_back(L"enter " + s->Name()); };
        control->OnExit = [this](ff::TComponent* s) { notifications.push_back(L"exit " + s->Name()); };
    }

    // A new item at the end of the box's list (ck1's by default); the options go first, so
    // the evaluation that giving the control runs already uses them.
    ff::TJvLinkedControl* Link(ff::TControl* control, ff::LinkOptions options, ff::TJvCheckBox* box = nullptr) {
        ff::TJvLinkedControl* item = (box ? box : form->ck1)->LinkedControls().Add();
        item->SetOptions(options);
        if (control) item->SetControl(control);
        return item;
    }

    EvaluationProbe* NewProbe(ff::TJvCheckBox* box = nullptr) {
        auto* probe = new EvaluationProbe(form);
        Link(probe, LE, box);
        probe->evaluations = 0;
        return probe;
    }

    bool FocusIsAllOn(ff::TWinControl* control) {
        return FocusedByWindows() == control && form->ActiveControl() == control && form->FocusedControl() == control;
    }

    std::wstring FocusDescription() {
        auto name = [](ff::TComponent* c) { return c ? c->Name() : std::wstring(L"(none)"); };
        return L"system focus " + name(FocusedByWindows()) + L", ActiveControl " + name(form->ActiveControl()) +
               L", FocusedControl " + name(form->FocusedControl());
    }

private:
    int editCount_ = 0;
};

// What a call raised as a failure of class E: its message and class name. Nothing is
// raised: `raised` stays false; a failure of another class passes on and fails the test.
struct Raised {
    bool raised = false;
    std::wstring message, className;
};
template <class E, class F>
Raised RaisedBy(F&& call) {
    try {
        call();
    } catch (const E& e) {
        return {true, e.Message(), e.ClassName()};
    }
    return {};
}

// ---- Loading -----------------------------------------------------------------------------

TEST_F(LinkedCheckBoxTest, WindowLoadsTheLinkToEdt2) {
    ff::TJvLinkedControls& list = List();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->Control(), edt2());
    EXPECT_EQ(list.Items(0)->Options(), LC | LE | FF);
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
    Link(edit, LC | LE, box);  // the list change evaluates: the box is cleared
    ASSERT_TRUE(EnabledIs(edit, false));
    box->SetState(TCheckBoxState::cbChecked);  // no window: not evaluated by itself
    EXPECT_TRUE(EnabledIs(edit, false));
    box->Loaded();
    EXPECT_FALSE(box->IsLoading());
    EXPECT_FALSE(box->HandleAllocated());
    EXPECT_TRUE(EnabledIs(edit, true));
}

// ---- The link rule -----------------------------------------------------------------------

// Whether the linked control is enabled, for (checked, enabled) = 11, 10, 01, 00.
struct RuleRow {
    ff::LinkOptions options;
    const char* name;
    const char* enabledFor;
};

const RuleRow kRuleRows[] = {
    {0, "empty set", "0000"},
    {IE, "InvertEnabled", "0000"},
    {IC, "InvertChecked", "0000"},
    {IC | IE, "InvertChecked InvertEnabled", "0000"},
    {LC, "LinkChecked", "1100"},
    {LC | IE, "LinkChecked InvertEnabled", "1100"},
    {LC | IC, "LinkChecked InvertChecked", "0011"},
    {LC | IC | IE, "LinkChecked InvertChecked InvertEnabled", "0011"},
    {LE, "LinkEnabled", "1010"},
    {LE | IC, "LinkEnabled InvertChecked", "1010"},
    {LE | IE, "LinkEnabled InvertEnabled", "0101"},
    {LE | IC | IE, "LinkEnabled InvertChecked InvertEnabled", "0101"},
    {LC | LE, "LinkChecked LinkEnabled", "1000"},
    {LC | LE | IC, "LinkChecked LinkEnabled InvertChecked", "0010"},
    {LC | LE | IE, "LinkChecked LinkEnabled InvertEnabled", "0100"},
    {LC | LE | IC | IE, "all four", "0001"},
    {FF, "ForceFocus alone", "0000"},
    {LC | LE | FF, "edt2's own options", "1000"},
};

bool RuleExpects(const RuleRow& row, bool checked, bool enabled) {
    const int column = (checked ? 0 : 2) + (enabled ? 0 : 1);
    return row.enabledFor[column] == '1';
}

TEST_F(LinkedCheckBoxTest, LinkRuleThroughTheRealBox) {
    // Each step changes one of ck1's two states, so each result follows from one evaluation.
    const std::pair<bool, bool> steps[] = {{true, true}, {true, false}, {false, false}, {false, true}, {true, true}};
    int n = 0;
    for (const RuleRow& row : kRuleRows) {
        SCOPED_TRACE(row.name);
        ck1()->SetChecked(true);
        ck1()->SetEnabled(true);
        ff::TEdit* edit = NewEdit(L"edtRule" + std::to_wstring(n++));
        Link(edit, row.options);
        for (auto [checked, enabled] : steps) {
            SCOPED_TRACE(testing::Message() << "checked " << checked << ", enabled " << enabled);
            ck1()->SetChecked(checked);
            ck1()->SetEnabled(enabled);
            EXPECT_TRUE(EnabledIs(edit, RuleExpects(row, checked, enabled)));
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
    Link(watcher, LE);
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
    Link(edit, LC | LE, box);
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

// ---- Changes of the list --------------------------------------------------------------------

TEST_F(LinkedCheckBoxTest, EachListChangeEvaluatesOnce) {
    EvaluationProbe* probe = NewProbe();
    ff::TJvLinkedControl* probeItem = List().Items(List().Count() - 1);
    ff::TEdit* edit = NewEdit(L"edtList");
    ff::TJvLinkedControl* item = nullptr;

    struct Change {
        const char* name;
        std::function<void()> apply;
        int evaluations;
    };
    const Change changes[] = {
        {"Add", [&] { item = List().Add(); }, 1},
        {"SetOptions to a different set", [&] { item->SetOptions(LC | IC); }, 1},
        {"SetOptions to the same set", [&] { item->SetOptions(LC | IC); }, 0},
        {"SetControl", [&] { item->SetControl(edit); }, 1},
        {"SetControl to the same control", [&] { item->SetControl(edit); }, 0},
        {"SetControl to none", [&] { item->SetControl(nullptr); }, 1},
        {"SetControl again", [&] { item->SetControl(edit); }, 1},
        {"Delete", [&] { List().Delete(List().Count() - 1); }, 1},
        {"SetOptions of the probe's own item", [&] { probeItem->SetOptions(LE | FF); }, 1},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        probe->evaluations = 0;
        change.apply();
        EXPECT_EQ(probe->evaluations, change.evaluations);
    }
    EXPECT_EQ(List().Count(), 2);
}

TEST_F(LinkedCheckBoxTest, DestroyedControlEmptiesItsItemsInOneBatch) {
    EvaluationProbe* probe = NewProbe();
    ff::TEdit* edit = NewEdit(L"edtGone");
    ff::TJvLinkedControl* first = Link(edit, LC | LE | IC);
    ff::TJvLinkedControl* second = Link(edit, LC | FF);
    ck1()->SetChecked(false);
    probe->evaluations = 0;

    ff::Free(edit);
    EXPECT_EQ(probe->evaluations, 1);
    ASSERT_EQ(List().Count(), 4);
    EXPECT_EQ(first->Control(), nullptr);
    EXPECT_EQ(second->Control(), nullptr);
    EXPECT_EQ(first->Options(), LC | LE | IC);
    EXPECT_EQ(second->Options(), LC | FF);
    EXPECT_EQ(List().Items(0)->Control(), edt2());
    // Later evaluations pass the emptied items over.
    Click(*ck1());
    EXPECT_TRUE(ck1()->Checked());
    EXPECT_TRUE(EnabledIs(edt2(), true));
}

// Two items link the same control and one of them moves on (or leaves the list): the box
// must go on watching that control for the other, or its destruction would leave the other
// item pointing at a freed control.
TEST_F(LinkedCheckBoxTest, ControlStillLinkedByAnotherItemStaysWatched) {
    for (bool deleteInsteadOfReplace : {false, true}) {
        SCOPED_TRACE(deleteInsteadOfReplace ? "first item deleted" : "first item given another control");
        ff::TEdit* shared = NewEdit(L"edtShared");
        ff::TEdit* other = NewEdit(L"edtOther");
        ff::TJvLinkedControl* first = Link(shared, LC | LE);
        ff::TJvLinkedControl* second = Link(shared, LC | LE);
        if (deleteInsteadOfReplace)
            List().Delete(List().Count() - 2);
        else
            first->SetControl(other);

        ff::Free(shared);
        EXPECT_EQ(second->Control(), nullptr);
        // The emptied item is passed over: nothing reads the freed control.
        Click(*ck1());
        Click(*ck1());
        EXPECT_TRUE(ck1()->Checked());
        EXPECT_TRUE(EnabledIs(edt2(), true));
        while (List().Count() > 1) List().Delete(List().Count() - 1);
        ff::Free(other);
    }
}

// Two check boxes that link each other each watch the other. When one of them moves its
// item on, only its own watch goes: the other still needs to be told when it is freed.
TEST_F(LinkedCheckBoxTest, BoxesLinkingEachOtherKeepTheWatchStillNeeded) {
    for (bool firstMoves : {true, false}) {
        SCOPED_TRACE(firstMoves ? "ck1 moves on" : "the other box moves on");
        auto* other = new ff::TJvCheckBox(form);
        other->SetName(L"ckOther");
        other->SetBounds(300, 268, 80, 17);
        other->SetParent(form);
        ff::TEdit* elsewhere = NewEdit(L"edtElsewhere");
        ff::TJvLinkedControl* mine = Link(other, LC);
        ff::TJvLinkedControl* theirs = Link(ck1(), LC, other);

        // The one that moves on stops watching; the one that stays is freed last.
        ff::TJvLinkedControl* moving = firstMoves ? mine : theirs;
        ff::TJvLinkedControl* staying = firstMoves ? theirs : mine;
        ff::TJvCheckBox* freed = firstMoves ? ck1() : other;
        moving->SetControl(elsewhere);
        ASSERT_EQ(staying->Control(), freed);

        ff::Free(freed);
        if (freed == ck1()) form->ck1 = nullptr;
        EXPECT_EQ(staying->Control(), nullptr) << "the box left its watcher pointing at it";

        if (!form->ck1) return;  // the rest of the window is torn down by the fixture
        while (List().Count() > 1) List().Delete(List().Count() - 1);
        ff::Free(elsewhere);
    }
}

// The old items leave without the ones still in the list being evaluated on the way: with
// probes behind edt2's item, whichever end the removal starts from passes probes still linked.
TEST_F(LinkedCheckBoxTest, ClearEvaluatesNoItemOnTheWay) {
    EvaluationProbe* a = NewProbe();
    EvaluationProbe* b = NewProbe();
    a->evaluations = b->evaluations = 0;
    List().Clear();
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(a->evaluations + b->evaluations, 0);
}

TEST_F(LinkedCheckBoxTest, DestroyedListNotifiesNothing) {
    EvaluationProbe* a = NewProbe();
    EvaluationProbe* b = NewProbe();
    a->evaluations = b->evaluations = 0;
    ff::Free(form->ck1);
    form->ck1 = nullptr;
    EXPECT_EQ(a->evaluations + b->evaluations, 0);
}

// Reading a stored list replaces the old items in one batch: no evaluation reaches the probes
// while they are still linked. The evaluation at the end of the batch has nothing to show,
// since the new items get their controls only when the references are resolved.
TEST_F(LinkedCheckBoxTest, StoredListIsReadWithoutEvaluatingOnTheWay) {
    EvaluationProbe* a = NewProbe();
    EvaluationProbe* b = NewProbe();
    a->evaluations = b->evaluations = 0;

    const ff::description::Object stored = ff::description::Parse(
        "object ck1: TJvCheckBox\n"
        "  LinkedControls = <\n"
        "    item\n"
        "      Control = edt1\n"
        "      Options = [loLinkChecked, loInvertChecked]\n"
        "    end\n"
        "    item\n"
        "      Control = edt2\n"
        "    end>\n"
        "end\n");
    ASSERT_EQ(stored.properties.size(), 1u);
    ff::ReadContext context;
    context.Enter(L"ck1", stored.properties[0]);
    const ff::PropertySetter* setter = ck1()->Properties().Find(L"LinkedControls");
    ASSERT_NE(setter, nullptr);
    (*setter)(*ck1(), stored.properties[0].value, context);

    EXPECT_EQ(a->evaluations + b->evaluations, 0);
    ASSERT_EQ(List().Count(), 2);
    EXPECT_EQ(List().Items(0)->Options(), LC | IC);
    EXPECT_EQ(List().Items(1)->Options(), LC | LE);  // the default set
    // The references wait until every component exists.
    EXPECT_EQ(List().Items(0)->Control(), nullptr);
    EXPECT_EQ(List().Items(1)->Control(), nullptr);

    ASSERT_EQ(context.Fixups().size(), 2u);
    for (auto& fixup : context.Fixups()) fixup.assign(form->FindComponent(fixup.target));
    EXPECT_EQ(List().Items(0)->Control(), form->edt1);
    EXPECT_EQ(List().Items(1)->Control(), edt2());
    EXPECT_TRUE(EnabledIs(form->edt1, false));  // checked, inverted
    EXPECT_TRUE(EnabledIs(edt2(), true));
}

// ---- Giving an item a control ----------------------------------------------------------

TEST_F(LinkedCheckBoxTest, SameControlAgainChangesNothing) {
    ff::TJvLinkedControl* item = List().Items(0);
    EvaluationProbe* probe = NewProbe();
    ck1()->SetChecked(false);  // edt2 disabled by the link; its saved state is still True
    ASSERT_TRUE(EnabledIs(edt2(), false));
    probe->evaluations = 0;

    item->SetControl(edt2());
    EXPECT_EQ(probe->evaluations, 0);
    EXPECT_TRUE(item->SavedEnabled());
    EXPECT_TRUE(EnabledIs(edt2(), false));
    // Released, edt2 goes back to the state it had when it was first given.
    item->SetControl(nullptr);
    EXPECT_TRUE(EnabledIs(edt2(), true));
}

TEST_F(LinkedCheckBoxTest, OwnerControlIsRefusedAndTheItemKept) {
    ff::TJvLinkedControl* item = List().Items(0);
    EvaluationProbe* probe = NewProbe();
    ck1()->SetChecked(false);
    probe->evaluations = 0;

    const Raised failure = RaisedBy<ff::Exception>([&] { item->SetControl(ck1()); });
    EXPECT_TRUE(failure.raised);
    EXPECT_EQ(failure.message, L"Cannot link to owner control");
    EXPECT_EQ(failure.className, L"Exception");
    EXPECT_EQ(item->Control(), edt2());
    EXPECT_TRUE(item->SavedEnabled());
    EXPECT_EQ(probe->evaluations, 0);
    EXPECT_TRUE(EnabledIs(edt2(), false));
    // Still watched: edt2's end empties the item.
    ff::Free(form->edt2);
    form->edt2 = nullptr;
    EXPECT_EQ(item->Control(), nullptr);
}

enum class Release { Replace, Delete, Clear, DestroyBox };
struct ReleaseCase {
    const char* name;
    Release how;
    bool restoreEnabled;
};

class LinkedCheckBoxRelease : public LinkedCheckBoxTest, public testing::WithParamInterface<ReleaseCase> {};

// edt2 held disabled by the link leaves it: with RestoreEnabled it gets its saved True back,
// without it stays as the link left it.
TEST_P(LinkedCheckBoxRelease, Edt2HeldDisabled) {
    const ReleaseCase& c = GetParam();
    List().SetRestoreEnabled(c.restoreEnabled);
    ck1()->SetChecked(false);
    ASSERT_TRUE(EnabledIs(edt2(), false));

    ff::TEdit* replacement = nullptr;
    switch (c.how) {
    case Release::Replace:
        replacement = NewEdit(L"edtNew");
        List().Items(0)->SetControl(replacement);
        EXPECT_TRUE(List().Items(0)->SavedEnabled());
        EXPECT_TRUE(EnabledIs(replacement, false));  // now it is the one that follows
        break;
    case Release::Delete:
        List().Delete(0);
        EXPECT_EQ(List().Count(), 0);
        break;
    case Release::Clear:
        List().Clear();
        EXPECT_EQ(List().Count(), 0);
        break;
    case Release::DestroyBox:
        ff::Free(form->ck1);
        form->ck1 = nullptr;
        break;
    }
    EXPECT_TRUE(EnabledIs(edt2(), c.restoreEnabled));
    if (form->ck1) {
        ck1()->SetChecked(true);
        EXPECT_TRUE(EnabledIs(edt2(), c.restoreEnabled));  // no longer linked
        if (replacement) {
            EXPECT_TRUE(EnabledIs(replacement, true));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LinkedCheckBox, LinkedCheckBoxRelease,
                         testing::Values(ReleaseCase{"ReplaceRestoring", Release::Replace, true},
                                         ReleaseCase{"ReplaceNotRestoring", Release::Replace, false},
                                         ReleaseCase{"DeleteRestoring", Release::Delete, true},
                                         ReleaseCase{"DeleteNotRestoring", Release::Delete, false},
                                         ReleaseCase{"ClearRestoring", Release::Clear, true},
                                         ReleaseCase{"ClearNotRestoring", Release::Clear, false},
                                         ReleaseCase{"DestroyBoxRestoring", Release::DestroyBox, true},
                                         ReleaseCase{"DestroyBoxNotRestoring", Release::DestroyBox, false}),
                         [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

TEST_F(LinkedCheckBoxTest, RestoreGivesBackTheSavedStateNotEnabled) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(testing::Message() << "RestoreEnabled " << restore);
        ff::TEdit* edit = NewEdit(restore ? L"edtSavedA" : L"edtSavedB");
        edit->SetEnabled(false);
        ff::TJvLinkedControl* item = Link(edit, LC | LE);
        EXPECT_FALSE(item->SavedEnabled());
        EXPECT_TRUE(EnabledIs(edit, true));  // ck1 checked and enabled
        List().SetRestoreEnabled(restore);
        item->SetControl(nullptr);
        EXPECT_TRUE(EnabledIs(edit, !restore));
        List().Delete(List().Count() - 1);
    }
}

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
    case FirstItem::NoControl: Link(nullptr, LC | LE | FF); break;
    case FirstItem::NotWindowed: {
        auto* plain = new PlainControl(form);
        plain->SetName(L"plain");
        plain->SetParent(form);
        Link(plain, LC | LE | FF);
        break;
    }
    case FirstItem::WindowedWithoutForceFocus: Link(NewEdit(L"edtA"), LC | LE); break;
    case FirstItem::TargetCannotFocus: break;
    }
    const bool failing = GetParam().first == FirstItem::TargetCannotFocus;
    ff::TEdit* b = NewEdit(L"edtB");
    ff::TEdit* c = NewEdit(L"edtC");
    // The failing target is held disabled by its own link while ck1 is checked.
    Link(b, failing ? (LC | IC | FF) : (LC | LE | FF));
    Link(c, LC | LE | FF);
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
    EXPECT_EQ(List().Items(0)->Options(), LC | LE | FF);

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

// ---- Destruction of the window ------------------------------------------------------------

struct TeardownCase {
    const char* name;
    bool ck1First;
};

class LinkedCheckBoxTeardown : public LinkedCheckBoxTest, public testing::WithParamInterface<TeardownCase> {};

// edt2 is held disabled with a saved True and RestoreEnabled True, so a restore on the way
// out would show as a WM_ENABLE to edt2's window.
TEST_P(LinkedCheckBoxTeardown, LeavesEdt2AsItWas) {
    EnableRecorder recorder(edt2()->Handle());
    ck1()->SetChecked(false);
    ASSERT_EQ(recorder.changes, (std::vector<bool>{false}));
    recorder.changes.clear();

    if (GetParam().ck1First) {
        // Every component is marked before any goes; this time the box goes first.
        form->Destroying();
        ff::Free(form->ck1);
        form->ck1 = nullptr;
        EXPECT_TRUE(EnabledIs(edt2(), false));
    }
    ff::Free(form);
    form = nullptr;
    Form2 = nullptr;
    EXPECT_TRUE(recorder.changes.empty());
}

INSTANTIATE_TEST_SUITE_P(LinkedCheckBox, LinkedCheckBoxTeardown,
                         testing::Values(TeardownCase{"Edt2First", false}, TeardownCase{"Ck1First", true}),
                         [](const testing::TestParamInfo<TeardownCase>& info) { return std::string(info.param.name); });

// ---- The re-entry guard --------------------------------------------------------------------

TEST_F(LinkedCheckBoxTest, EvaluationInsideAnEvaluationIsDropped) {
    auto* reentrant = new ReentrantControl(form);
    auto* plain = new PlainControl(form);
    Link(reentrant, LC | LE);
    Link(plain, LE);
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
    Link(reentrant, LC | LE);  // saved True
    ck1()->SetChecked(false);  // held disabled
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
        Link(thrower, LC | LE);  // saved True
        ff::TEdit* other = NewEdit(L"edtOther");
        Link(other, LC | LE);      // saved True, after the thrower in the list
        ck1()->SetChecked(false);  // both held disabled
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
    auto* plain = new PlainControl(form);
    Link(thrower, LC | LE);
    Link(plain, LC | LE);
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
}  // namespace fftest
