// Every failure point of four operations fails in turn: each allocation (std::bad_alloc)
// and each call of a counted system function (its documented failure value):
// - the construction of Form2 as the program makes it (CreateForm) and its freeing;
// - the construction of the application object and its freeing;
// - the report of a failure (HandleException, the error box);
// - the keyboard navigation that ends in the refusal (ck1 cleared, focus in edt1, TAB).
// For every point the operation completes as normal or its failure, one of the framework's
// family (std::bad_alloc counts as its out-of-memory failure), reaches the caller or the
// report; afterwards the thread's windows, GDI objects, the application's components and
// the program's share of the heap are back where they were, and the next run works.
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>

#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/controls/control.h"
#include "framework/controls/edit.h"
#include "framework/controls/focus_trace.h"
#include "framework/controls/form.h"
#include "framework/controls/linked_check_box.h"
#include "harness/drive/narrow.h"
#include "tests/failure_points/allocation_failures.h"
#include "tests/failure_points/failure_sweep.h"
#include "tests/failure_points/system_call_failures.h"
#include "tests/failure_points/whole_form2.h"
#include "tests/support/box_watcher.h"
#include "tests/support/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"
#include "tests/support/report_watch.h"
#include "tests/support/resource_meter.h"
#include "tests/support/test_application.h"
#include "tests/support/window_census.h"
#include "tests/support/window_probe.h"
#include "window/Unit2.h"

namespace tests {
namespace {

using tests::failure_points::Armed;
using tests::failure_points::FailurePoints;
using tests::failure_points::SystemCallFailures;

const wchar_t kRefusal[] = L"Cannot focus a disabled or invisible window.";
const wchar_t kOutOfMemory[] = L"Out of memory.";

using harness::drive::Narrow;

// Presses every box as a user would and keeps what it said; its own look at a box is no
// part of the program: no failure point counts or fails it.
class BoxAnswerer : public BoxWatcher {
protected:
    void Look(HWND box) override {
        FailurePoints::Pause pause;
        BoxWatcher::Look(box);
    }
};

bool Failing(const Armed& armed, const char* function) {
    return armed.Any() && armed.point == FailurePoints::Find(function);
}

// The figures of the sweeps, printed once at the end of the run.
struct Totals : testing::Environment {
    long points = 0, runs = 0;
    std::vector<std::string> unclean;
    void Add(const char* name, const tests::failure_points::SweepResult& r) {
        points += r.points;
        runs += r.runs;
        for (const auto& u : r.unclean) unclean.push_back(std::string(name) + ": " + u);
    }
    void TearDown() override {
        std::printf("failure points: %ld (%ld runs); not clean: %zu\n", points, runs, unclean.size());
        for (const auto& u : unclean) std::printf("  %s\n", u.c_str());
        std::fflush(stdout);
    }
};
Totals* const g_totals = static_cast<Totals*>(testing::AddGlobalTestEnvironment(new Totals));

// What the thread holds that an operation must give back.
struct Holdings {
    long windows = 0;
    long gdi = 0;
    tests::failure_points::HeapShare heap;
};

// A component left alive shows in the heap; one freed and still listed by the application
// faults as its list is walked.
Holdings Take() {
    SettleInput();
    WalkApplicationList();
    return {UserObjectCount(), GdiObjectCount(), tests::failure_points::AllocationFailures::Live()};
}

// What differs between two holdings, or nothing.
std::string LeftBehind(const Holdings& before, const Holdings& after) {
    std::string s;
    auto add = [&s](const char* what, long long a, long long b) {
        if (a != b)
            s += (s.empty() ? "left behind: " : ", ") + std::string(what) + " " + std::to_string(a) + " -> " +
                 std::to_string(b);
    };
    add("windows", before.windows, after.windows);
    add("GDI objects", before.gdi, after.gdi);
    add("heap blocks", before.heap.blocks, after.heap.blocks);
    add("heap bytes", before.heap.bytes, after.heap.bytes);
    return s;
}

// How an operation ended for its caller.
enum class Raised { Nothing, Framework, OutOfMemory, Foreign };

template <class Operation>
Raised Catching(Operation&& operation) {
    try {
        operation();
        return Raised::Nothing;
    } catch (const ff::Exception&) {
        return Raised::Framework;
    } catch (const std::bad_alloc&) {
        return Raised::OutOfMemory;
    } catch (...) {
        return Raised::Foreign;
    }
}

// Runs `operation` counted, with its k-th allocation failing: whether that allocation was
// reached. The operation completes, or, when it was, raises its out-of-memory failure.
template <class Operation>
bool FailingAllocation(long k, Operation&& operation) {
    FailurePoints::Arm(SystemCallFailures::AllocationPoint(), k);
    Raised raised = Raised::Nothing;
    bool fired = false;
    {
        FailurePoints::Session session;
        raised = Catching(operation);
        fired = FailurePoints::Fired();
    }
    EXPECT_EQ(raised, fired ? Raised::OutOfMemory : Raised::Nothing);
    return fired;
}

// What is wrong with how the operation ended, or nothing: a failure of the framework's
// family, or std::bad_alloc when an allocation was failed, may reach the caller.
std::string JudgeRaised(Raised raised, const Armed& armed) {
    switch (raised) {
    case Raised::Nothing: return {};
    case Raised::Framework: return armed.Any() && FailurePoints::Fired() ? "" : "a failure without a failed point";
    case Raised::OutOfMemory:
        return armed.point == SystemCallFailures::AllocationPoint() ? "" : "std::bad_alloc without a failed allocation";
    case Raised::Foreign: return "a failure outside the framework's family reached the caller";
    }
    return {};
}

// The boxes shown: each one the framework's report, captioned with the title. The last-
// chance box ("Application Error") means a failure outside the family got loose.
std::string JudgeBoxes(const BoxAnswerer& boxes) {
    for (const auto& box : boxes.Boxes())
        if (box.caption != ff::Application->Title())
            return "a box \"" + Narrow(box.caption) + "\": \"" + Narrow(box.text) + "\"";
    return {};
}

std::string First(std::initializer_list<std::string> problems) {
    for (const auto& p : problems)
        if (!p.empty()) return p;
    return {};
}

// ---------------------------------------------------------------------------------------
// Construction and destruction.

// Creates Form2 as the program does, with the windows of all its controls, and frees it;
// `notWhole` says what kept it from being the whole window, judged from its window alone.
// Counted from start to end. (Showing it is left to the whole program's test: under Wine
// it costs four times the rest.)
Raised ConstructAndFree(std::string& notWhole) {
    notWhole = "not built";
    FailurePoints::Session session;
    const Raised raised = Catching([&] {
        ff::Application->CreateForm(Form2);
        Form2->CreateAllHandles();
        FailurePoints::Pause pause;
        notWhole = tests::failure_points::WhyNotWholeForm2(FindWindowW(L"TForm2", nullptr));
    });
    ff::Free(Form2);
    Form2 = nullptr;
    return raised;
}

class FailureInjection : public testing::Test {
protected:
    static void SetUpTestSuite() { SystemCallFailures::Install(); }
    BoxAnswerer boxes;
};

TEST_F(FailureInjection, ConstructionAndDestructionOfTheWindow) {
    ASSERT_GT(SystemCallFailures::Install(), 20) << "the framework's system calls were not found in the import table";
    TestApplication::Get().ForgetMainForm();

    // No clean slate between the runs: each one starts from what the runs before it left in
    // the process (registered classes, tables), as a program that tries again would.
    const auto result =
        tests::failure_points::FailureSweep::Run("construction", [&](const Armed& armed) -> std::string {
            boxes.Clear();
            Holdings before = Take();
            std::string notWhole;
            const Raised raised = ConstructAndFree(notWhole);
            Holdings after = Take();
            // The system keeps a drawing surface or a region in a cache after some failures
            // (Wine: its cache of window DCs grows by one). A cache fills once; a leak grows
            // again when the same point fails again, so GDI objects are then counted over a
            // second run of the point.
            if (armed.Any() && after.gdi != before.gdi) {
                before.gdi = after.gdi;
                FailurePoints::Arm(armed.point, armed.k);
                std::string again;
                ConstructAndFree(again);
                after.gdi = Take().gdi;
            }

            FailurePoints::Pause pause;
            std::string wrong = First({JudgeRaised(raised, armed), JudgeBoxes(boxes), LeftBehind(before, after)});
            if (wrong.empty() && raised == Raised::Nothing && !notWhole.empty())
                wrong = "completed without the whole window: " + notWhole;
            if (wrong.empty() && !armed.Any() && !boxes.Boxes().empty()) wrong = "a box without a failure";
            if (wrong.empty() && armed.Any()) {
                boxes.Clear();
                std::string next;
                if (ConstructAndFree(next) != Raised::Nothing) wrong = "the next construction failed";
                if (wrong.empty() && !next.empty()) wrong = "the next construction: " + next;
            }
            return wrong;
        });
    g_totals->Add("construction", result);
    EXPECT_TRUE(result.unclean.empty());
    EXPECT_GT(result.fired, 0);
}

// A control joins a parent that has a window, and so gets the first window of its class:
// it joins the parent's lists (all its children, its tab order), the class is registered
// with the record of its system class's procedure, and the window is taken up by its
// control. An edit box of a class of its own, so that each run can start with its class
// not yet registered; after each failure point the next one, in the same process and with
// whatever the failure left registered, must be a live edit box that its control answers
// for.
class TProbeEdit : public ff::TEdit {
public:
    explicit TProbeEdit(const wchar_t* className = L"TProbeEdit") : TEdit(nullptr), className_(className) {}
    const wchar_t* ClassName() const override { return className_; }

private:
    const wchar_t* className_;
};

constexpr LRESULT kSingleLineEditLimit = 0x7FFFFFFE;  // once EM_LIMITTEXT was given 0

// What is wrong with the window of `probe`, or nothing; asks nothing of it that would
// create one.
std::string WhyNotALiveEdit(TProbeEdit& probe) {
    if (!probe.HandleAllocated()) return "no window";
    HWND wnd = probe.Handle();
    if (!IsWindow(wnd)) return "its window is gone";
    if (ff::TWinControl::FromHandle(wnd) != &probe) return "its window does not lead to it";
    if (SendMessageW(wnd, EM_GETLIMITTEXT, 0, 0) != kSingleLineEditLimit) return "its window is no edit box";
    return {};
}

TEST_F(FailureInjection, FirstWindowOfAControlClass) {
    const auto result =
        tests::failure_points::FailureSweep::Run("first window of a class", [&](const Armed& armed) -> std::string {
            UnregisterClassW(L"TProbeEdit", GetModuleHandleW(nullptr));
            boxes.Clear();
            const Holdings before = Take();
            std::string wrong;
            {
                // A parent of its own, whose lists have no room yet.
                ff::TForm parent(nullptr);
                parent.HandleNeeded();
                auto* probe = new TProbeEdit;
                Raised raised = Raised::Nothing;
                {
                    FailurePoints::Session session;
                    raised = Catching([&] { probe->SetParent(&parent); });
                }
                FailurePoints::Pause pause;
                wrong = First({JudgeRaised(raised, armed), JudgeBoxes(boxes)});
                // Out of memory reaches the caller as itself, not as a failure to make the window.
                if (wrong.empty() && raised == Raised::Framework &&
                    armed.point == SystemCallFailures::AllocationPoint())
                    wrong = "an allocation failed, and a failure of another kind was raised";
                if (wrong.empty() && raised == Raised::Nothing) wrong = WhyNotALiveEdit(*probe);
                if (wrong.empty() && raised != Raised::Nothing && probe->HandleAllocated())
                    wrong = "the failed control keeps a window";
                // Joined, it is in the parent's tab order too; or it has not joined at all.
                if (wrong.empty() && (probe->Parent() == &parent) != (probe->TabOrder() >= 0))
                    wrong = probe->Parent() ? "joined its parent without a place in its tab order"
                                            : "a tab order without a parent";
                ff::Free(probe);
            }
            FailurePoints::Pause pause;
            if (wrong.empty()) wrong = LeftBehind(before, Take());
            if (wrong.empty()) {
                ff::TForm parent(nullptr);
                auto* next = new TProbeEdit;
                wrong = Catching([&] {
                            parent.HandleNeeded();
                            next->SetParent(&parent);
                        }) != Raised::Nothing
                            ? "the next window failed"
                            : WhyNotALiveEdit(*next);
                if (!wrong.empty()) wrong = "the next one: " + wrong;
                ff::Free(next);
            }
            return wrong;
        });
    g_totals->Add("first window of a class", result);
    EXPECT_TRUE(result.unclean.empty());
    EXPECT_GT(result.fired, 0);
}

// The same for a window class without a system class beneath, a form's: its registration
// loads the arrow cursor and takes the class background. Each run registers it anew.
class TProbeForm : public ff::TForm {
public:
    TProbeForm() : TForm(nullptr) {}
    const wchar_t* ClassName() const override { return L"TProbeForm"; }
};

TEST_F(FailureInjection, FirstWindowOfAFormClass) {
    const auto result = tests::failure_points::FailureSweep::Run(
        "first window of a form class", [&](const Armed& armed) -> std::string {
            UnregisterClassW(L"TProbeForm", GetModuleHandleW(nullptr));
            boxes.Clear();
            const Holdings before = Take();
            std::string wrong;
            {
                TProbeForm probe;
                Raised raised = Raised::Nothing;
                {
                    FailurePoints::Session session;
                    raised = Catching([&] { probe.HandleNeeded(); });
                }
                FailurePoints::Pause pause;
                wrong = First({JudgeRaised(raised, armed), JudgeBoxes(boxes)});
                if (wrong.empty() && raised == Raised::Nothing &&
                    (!probe.HandleAllocated() || ff::TWinControl::FromHandle(probe.Handle()) != &probe))
                    wrong = "its window does not lead to it";
                if (wrong.empty() && raised != Raised::Nothing && probe.HandleAllocated())
                    wrong = "the failed form keeps a window";
            }
            FailurePoints::Pause pause;
            if (wrong.empty()) wrong = LeftBehind(before, Take());
            if (wrong.empty()) {
                TProbeForm next;
                if (Catching([&] { next.HandleNeeded(); }) != Raised::Nothing ||
                    ff::TWinControl::FromHandle(next.Handle()) != &next)
                    wrong = "the next one failed";
            }
            return wrong;
        });
    g_totals->Add("first window of a form class", result);
    EXPECT_TRUE(result.unclean.empty());
    EXPECT_GT(result.fired, 0);
}

// The first registration of a class in the process, out of memory at each of its
// allocations in turn: the class is registered with the record of its system class's
// procedure, or not at all. Registered without it, every later window of the class would
// be a dead one. Each run registers a class never registered before (a record, once made,
// stays for the process).
TEST_F(FailureInjection, AClassRegisteredOutOfMemoryGivesLiveWindowsAfterwards) {
    ff::TForm parent(nullptr);
    parent.HandleNeeded();
    std::vector<std::wstring> names;
    long failed = 0;
    for (long k = 1;; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        names.push_back(L"TFirstOfItsClass" + std::to_wstring(1000 + k));
        auto* probe = new TProbeEdit(names.back().c_str());
        const bool fired = FailingAllocation(k, [&] { probe->SetParent(&parent); });
        ff::Free(probe);
        auto* next = new TProbeEdit(names.back().c_str());
        EXPECT_EQ(Catching([&] { next->SetParent(&parent); }), Raised::Nothing);
        EXPECT_EQ(WhyNotALiveEdit(*next), "") << "the next window of the class";
        ff::Free(next);
        if (!fired) break;
        ++failed;
    }
    for (const std::wstring& name : names) UnregisterClassW(name.c_str(), GetModuleHandleW(nullptr));
    EXPECT_GE(failed, 1);
}

// The application object, made and freed on a thread of its own, which starts without OLE:
// whatever point fails, the thread is left as it was, OLE included.
TEST_F(FailureInjection, ConstructionAndDestructionOfTheApplicationObject) {
    tests::failure_points::SweepResult result;
    std::thread worker([&] {
        result = tests::failure_points::FailureSweep::Run("application object", [&](const Armed& armed) -> std::string {
            boxes.Clear();
            const Holdings before = Take();
            Raised raised = Raised::Nothing;
            {
                FailurePoints::Session session;
                raised = Catching([] { ff::TApplication application; });
            }
            const Holdings after = Take();

            FailurePoints::Pause pause;
            // S_FALSE: OLE was still initialised on the thread.
            const HRESULT ole = OleInitialize(nullptr);
            if (SUCCEEDED(ole)) OleUninitialize();
            return First({JudgeRaised(raised, armed), JudgeBoxes(boxes), LeftBehind(before, after),
                          ole == S_FALSE ? "OLE left initialised on the thread" : ""});
        });
    });
    worker.join();
    g_totals->Add("application object", result);
    EXPECT_TRUE(result.unclean.empty());
    EXPECT_GT(result.fired, 0);
}

// A component that counts what it is told of others' removal.
class Listener : public ff::TComponent {
public:
    Listener() : TComponent(nullptr) {}
    int told = 0;

protected:
    void Notification(ff::TComponent* component, ff::TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == ff::TOperation::opRemove) ++told;
    }
};

// A watch is made both ways or not at all. Made only one way, the watched component, freed
// first, would not take itself off the watcher's list, and the watcher's end would tell
// whatever then stands at its address: here another component, put there to see it.
TEST_F(FailureInjection, AWatchThatRunsOutOfMemoryIsMadeBothWaysOrNotAtAll) {
    long failed = 0;
    for (long k = 1;; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        auto* watcher = new ff::TComponent(nullptr);
        alignas(Listener) unsigned char place[sizeof(Listener)];
        auto* watched = new (place) Listener;
        const bool fired = FailingAllocation(k, [&] { watcher->FreeNotification(watched); });
        watched->~Listener();
        auto* successor = new (place) Listener;
        ff::Free(watcher);
        EXPECT_EQ(successor->told, 0) << "the watcher told a component it never watched";
        successor->~Listener();
        if (!fired) break;
        ++failed;
    }
    EXPECT_GE(failed, 2) << "one allocation for each direction";
}

// A link item refers only to a control its check box watches. Were the control kept when
// the watch ran out of memory, the item would still refer to it once it is freed, and the
// check box's end would reach into the freed control (the page heap ends the run there).
TEST_F(FailureInjection, ALinkThatRunsOutOfMemoryRefersOnlyToAWatchedControl) {
    long failed = 0;
    for (long k = 1;; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        auto* box = new ff::TJvCheckBox(nullptr);
        auto* control = new ff::TControl(nullptr);
        ff::TJvLinkedControl* item = box->LinkedControls().Add();
        const bool fired = FailingAllocation(k, [&] { item->SetControl(control); });
        EXPECT_EQ(item->Control(), fired ? nullptr : control);
        ff::Free(control);
        EXPECT_EQ(item->Control(), nullptr) << "the item still refers to the freed control";
        ff::Free(box);
        if (!fired) break;
        ++failed;
    }
    EXPECT_GE(failed, 1);
}

// A move the system refuses leaves the control where its window is: asked again for the
// same place, it moves the window there, instead of taking the place for one it has.
TEST_F(FailureInjection, AMoveTheSystemRefusedIsMadeWhenAskedAgain) {
    ff::TForm parent(nullptr);
    parent.HandleNeeded();
    auto* probe = new TProbeEdit();
    probe->SetParent(&parent);
    probe->SetAutoSize(false);
    probe->SetBounds(10, 10, 100, 30);
    const auto moveTo = [&] { probe->SetBounds(40, 50, 120, 30); };
    FailurePoints::Arm(FailurePoints::Find("SetWindowPos"), 1);
    Raised raised = Raised::Nothing;
    {
        FailurePoints::Session session;
        raised = Catching(moveTo);
        ASSERT_TRUE(FailurePoints::Fired()) << "the move never called SetWindowPos";
    }
    EXPECT_EQ(raised, Raised::Framework);
    EXPECT_EQ(Catching(moveTo), Raised::Nothing);
    RECT r{};
    GetWindowRect(probe->Handle(), &r);
    MapWindowPoints(nullptr, parent.Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 120);
    ff::Free(probe);
}

// A failure in a control's message handling is caught by the window-message guard inside
// the system's frame, which writes a trace line there before the report. Out of memory at
// any allocation of that line must not escape the guard: the failure is reported all the
// same. Lines are built only while someone listens, so this runs where Wine's debug-string
// channel is on (the ctest entry window_failure_injection_traced).
class TRaisingControl : public ff::TWinControl {
public:
    static constexpr UINT kRaise = WM_APP + 7;
    TRaisingControl() : TWinControl(nullptr) {}
    const wchar_t* ClassName() const override { return L"TRaisingControl"; }

protected:
    void WndProc(ff::TMessage& m) override {
        // Never shown by the report: only the guard's own line and the report are at stake.
        if (m.Msg == kRaise) throw ff::EAbort(L"raised by its handler");
        TWinControl::WndProc(m);
    }
};

TEST_F(FailureInjection, AGuardWhoseTraceLineRunsOutOfMemoryStillReports) {
    if (!ff::trace::Listening()) GTEST_SKIP() << "nobody listens to the trace, so no line is built";
    ff::TForm parent(nullptr);
    parent.HandleNeeded();
    auto* control = new TRaisingControl;
    control->SetParent(&parent);
    HWND wnd = control->Handle();
    long failed = 0;
    for (long k = 1;; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        ReportWatch watch;
        FailurePoints::Arm(SystemCallFailures::AllocationPoint(), k);
        Raised raised = Raised::Nothing;
        bool fired = false;
        {
            FailurePoints::Session session;
            raised = Catching([&] { SendMessageW(wnd, TRaisingControl::kRaise, 0, 0); });
            fired = FailurePoints::Fired();
        }
        EXPECT_EQ(raised, Raised::Nothing) << "a failure crossed the system's frame";
        EXPECT_EQ(watch.Senders(), std::vector<ff::TComponent*>{control}) << "the failure was not reported";
        if (!fired) break;
        ++failed;
    }
    ff::Free(control);
    EXPECT_GE(failed, 1) << "the guard's line allocates";
}

// ---------------------------------------------------------------------------------------
// The report of a failure, and the keyboard navigation that ends in the refusal, on the
// fixture's Form2.

class FaultInjectionOnForm2 : public Form2Test {
protected:
    static void SetUpTestSuite() { SystemCallFailures::Install(); }

    // What keeps the window from being in use again (active, enabled, the focus on `c` by
    // the system's account and the window's own), or null. Allocates nothing.
    const char* NotInUseWithFocusOn(ff::TWinControl* c) {
        PumpUntil([&] { return GetActiveWindow() == form->Handle() && GetFocus() == c->Handle(); }, 1000);
        if (!IsWindowEnabled(form->Handle())) return "the window is left disabled";
        if (GetActiveWindow() != form->Handle()) return "the window is not active again";
        if (GetFocus() != c->Handle()) return c == form->ck1 ? "the focus is not on ck1" : "the focus is not on edt1";
        if (form->FocusedControl() != c) return "the window's focused control is not the one with the focus";
        return nullptr;
    }

    // The refusal's start: ck1 cleared by a click (edt2 disabled), then a click into edt1.
    const char* NotReached() {
        if (form->ck1->Checked() && (!Click(*form->ck1) || form->ck1->Checked())) return "ck1 could not be cleared";
        if (form->edt2->Enabled()) return "edt2 is enabled";
        if (!Click(*form->edt1) || GetFocus() != form->edt1->Handle()) return "edt1 could not be clicked into";
        return nullptr;
    }

    BoxAnswerer boxes;
};

TEST_F(FaultInjectionOnForm2, ReportOfAFailure) {
    // Another window of the program is shown beside Form2: the report disables it while
    // its box is up.
    HWND other = CreateTopLevel(L"another window");
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(form->Handle());
    const char* notInUse = NotInUseWithFocusOn(form->edt1);
    ASSERT_EQ(notInUse, nullptr) << notInUse;

    const auto result = tests::failure_points::FailureSweep::Run("report", [&](const Armed& armed) -> std::string {
        boxes.Clear();
        if (GetActiveWindow() != form->Handle()) SetForegroundWindow(form->Handle());
        const char* notStarted = NotInUseWithFocusOn(form->edt1);
        const Holdings before = Take();
        {
            FailurePoints::Session session;
            try {
                throw ff::EInvalidOperation(L"Reported failure");
            } catch (...) {
                ff::Application->HandleException(form);
            }
        }
        const char* notInUse = NotInUseWithFocusOn(form->edt1);
        const bool otherDisabled = !IsWindowEnabled(other);
        const Holdings after = Take();

        FailurePoints::Pause pause;
        if (notStarted) return std::string("before the report: ") + notStarted;
        std::string wrong =
            First({JudgeBoxes(boxes), notInUse ? notInUse : "",
                   otherDisabled ? "the other window is left disabled" : "", LeftBehind(before, after)});
        if (!wrong.empty()) return wrong;
        if (boxes.Boxes().size() > 1) return std::to_string(boxes.Boxes().size()) + " boxes";
        if (boxes.Boxes().empty()) return Failing(armed, "MessageBoxW") ? "" : "no box";
        const std::wstring& text = boxes.Boxes()[0].text;
        if (text == kOutOfMemory && armed.point == SystemCallFailures::AllocationPoint()) return {};
        return text == L"Reported failure." ? "" : "the box says \"" + Narrow(text) + "\"";
    });
    DestroyWindow(other);
    g_totals->Add("report", result);
    EXPECT_TRUE(result.unclean.empty());
    EXPECT_GT(result.fired, 0);
}

TEST_F(FaultInjectionOnForm2, NavigationThatEndsInTheRefusal) {
    const char* notReached = NotReached();
    ASSERT_EQ(notReached, nullptr) << notReached;
    const std::vector<INPUT> tab = KeyStrokeInputs(VK_TAB, kNone);

    const auto result = tests::failure_points::FailureSweep::Run("navigation", [&](const Armed& armed) -> std::string {
        boxes.Clear();
        const char* notStarted = NotReached();
        const Holdings before = Take();
        bool taken = false;
        {
            FailurePoints::Session session;
            taken = SendKeyEvents(tab);
        }
        // Where the refusal leaves the focus, also when its box could not be shown; after
        // another failure on the way, where that one left it.
        const bool refused = boxes.Boxes().size() == 1 && boxes.Boxes()[0].text == kRefusal;
        const bool boxFailed = Failing(armed, "MessageBoxW");
        const bool onCk1 = refused || boxFailed || GetFocus() == form->ck1->Handle();
        const char* notInUse = NotInUseWithFocusOn(onCk1 ? static_cast<ff::TWinControl*>(form->ck1) : form->edt1);
        const bool linkChanged = form->ck1->Checked() || form->edt2->Enabled();
        const char* notBack = NotReached();
        const Holdings after = Take();

        FailurePoints::Pause pause;
        if (notStarted) return std::string("before the key: ") + notStarted;
        if (!taken) return "TAB was not taken from the queue";
        std::string wrong = First({JudgeBoxes(boxes), notInUse ? notInUse : "", linkChanged ? "the link changed" : "",
                                   notBack ? std::string("then ") + notBack : "", LeftBehind(before, after)});
        if (!wrong.empty()) return wrong;
        if (boxes.Boxes().size() > 1) return std::to_string(boxes.Boxes().size()) + " boxes";
        if (!armed.Any()) return refused ? "" : "no refusal";
        if (boxes.Boxes().empty()) return boxFailed ? "" : "no box";
        const std::wstring& text = boxes.Boxes()[0].text;
        if (refused || (text == kOutOfMemory && armed.point == SystemCallFailures::AllocationPoint())) return {};
        return "the box says \"" + Narrow(text) + "\"";
    });
    g_totals->Add("navigation", result);
    EXPECT_TRUE(result.unclean.empty());
    EXPECT_GT(result.fired, 0);
}

}  // namespace
}  // namespace tests
