// The linked check box's list on the real window: each change of it evaluates once, the
// items watch the controls they link, a stored list is read in one batch, and a control the
// list lets go of, or the window's destruction, leaves it as the rules say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/description/parser.h"
#include "framework/base/properties.h"
#include "tests/support/input.h"
#include "tests/support/linked_check_box_fixture.h"

namespace tests {
namespace {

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
        {"SetOptions to a different set", [&] { item->SetOptions(ff::loLinkChecked | ff::loInvertChecked); }, 1},
        {"SetOptions to the same set", [&] { item->SetOptions(ff::loLinkChecked | ff::loInvertChecked); }, 0},
        {"SetControl", [&] { item->SetControl(edit); }, 1},
        {"SetControl to the same control", [&] { item->SetControl(edit); }, 0},
        {"SetControl to none", [&] { item->SetControl(nullptr); }, 1},
        {"SetControl again", [&] { item->SetControl(edit); }, 1},
        {"Delete", [&] { List().Delete(List().Count() - 1); }, 1},
        {"SetOptions of the probe's own item", [&] { probeItem->SetOptions(ff::loLinkEnabled | ff::loForceFocus); }, 1},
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
    ff::TJvLinkedControl* first = Link(edit, ff::loLinkChecked | ff::loLinkEnabled | ff::loInvertChecked);
    ff::TJvLinkedControl* second = Link(edit, ff::loLinkChecked | ff::loForceFocus);
    ck1()->SetChecked(false);
    probe->evaluations = 0;

    ff::Free(edit);
    EXPECT_EQ(probe->evaluations, 1);
    ASSERT_EQ(List().Count(), 4);
    EXPECT_EQ(first->Control(), nullptr);
    EXPECT_EQ(second->Control(), nullptr);
    EXPECT_EQ(first->Options(), ff::loLinkChecked | ff::loLinkEnabled | ff::loInvertChecked);
    EXPECT_EQ(second->Options(), ff::loLinkChecked | ff::loForceFocus);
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
        ff::TJvLinkedControl* first = Link(shared, ff::loLinkChecked | ff::loLinkEnabled);
        ff::TJvLinkedControl* second = Link(shared, ff::loLinkChecked | ff::loLinkEnabled);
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
        ff::TJvLinkedControl* mine = Link(other, ff::loLinkChecked);
        ff::TJvLinkedControl* theirs = Link(ck1(), ff::loLinkChecked, other);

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
    EXPECT_EQ(List().Items(0)->Options(), ff::loLinkChecked | ff::loInvertChecked);
    EXPECT_EQ(List().Items(1)->Options(), ff::loLinkChecked | ff::loLinkEnabled);  // the default set
    // The references wait until every component exists.
    EXPECT_EQ(List().Items(0)->Control(), nullptr);
    EXPECT_EQ(List().Items(1)->Control(), nullptr);

    ASSERT_EQ(context.Fixups().size(), 2u);
    for (auto& fixup : context.Fixups()) fixup.assign(form->FindComponent(fixup.target));
    EXPECT_EQ(List().Items(0)->Control(), form->edt1);
    EXPECT_EQ(List().Items(1)->Control(), edt2());
    // The batch takes in the references: resolving them evaluates nothing either, so edt1,
    // which the link disables, is still enabled.
    EXPECT_TRUE(EnabledIs(form->edt1, true));
    // It ends, and evaluates, once every reference is resolved.
    ASSERT_EQ(context.ResolvedSteps().size(), 1u);
    context.ResolvedSteps().front().step();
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
        ff::TJvLinkedControl* item = Link(edit, ff::loLinkChecked | ff::loLinkEnabled);
        EXPECT_FALSE(item->SavedEnabled());
        EXPECT_TRUE(EnabledIs(edit, true));  // ck1 checked and enabled
        List().SetRestoreEnabled(restore);
        item->SetControl(nullptr);
        EXPECT_TRUE(EnabledIs(edit, !restore));
        List().Delete(List().Count() - 1);
    }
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

}  // namespace
}  // namespace tests
