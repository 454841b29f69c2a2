// The report of a failure that escapes the handling of a message: the real error box as a
// user sees it, and the program going on afterwards. The failures come from a windowed
// control of the test's own, put on Form2, whose handler raises what each case asks for.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <new>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/application/application.h"
#include "tests/support/box_watcher.h"
#include "tests/support/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"
#include "tests/support/report_watch.h"
#include "tests/support/window_probe.h"

namespace tests {
namespace {

constexpr UINT kFailMessage = WM_APP + 1;

class TFailingControl : public ff::TWinControl {
public:
    explicit TFailingControl(ff::TComponent* owner) : TWinControl(owner) {}
    const wchar_t* ClassName() const override { return L"TFailingControl"; }

    std::function<void()> raise;  // run by the handler of kFailMessage
    int handled = 0;

protected:
    void WndProc(ff::TMessage& m) override {
        if (m.Msg == kFailMessage) {
            ++handled;
            m.Result = 0;
            if (raise) raise();
            return;
        }
        TWinControl::WndProc(m);
    }
};

class EQuietAbort : public ff::EAbort {
public:
    using EAbort::EAbort;
    const wchar_t* ClassName() const override { return L"EQuietAbort"; }
};

enum class Delivery { Posted, Sent };
const char* Name(Delivery d) { return d == Delivery::Posted ? "posted" : "sent"; }
constexpr Delivery kDeliveries[] = {Delivery::Posted, Delivery::Sent};

bool Contains(const std::vector<HWND>& windows, HWND wnd) {
    return std::find(windows.begin(), windows.end(), wnd) != windows.end();
}

class ReportTest : public Form2Test {
protected:
    void SetUp() override {
        Form2Test::SetUp();
        if (HasFatalFailure()) return;
        probe = new TFailingControl(form);
        probe->SetName(L"probe");
        probe->SetBounds(200, 270, 16, 12);  // in the free strip below txt2
        probe->SetParent(form);
        ASSERT_TRUE(probe->HandleAllocated());
    }
    void TearDown() override {
        for (HWND wnd : windows) DestroyWindow(wnd);
        Form2Test::TearDown();
    }

    // Makes the probe's handler raise `failure` and delivers the message: posted, it comes
    // through the queue and the application's loop; sent, straight to the window. Returns
    // once the handler has run and any box it brought up is closed.
    void Fail(Delivery how, std::function<void()> failure) {
        probe->raise = std::move(failure);
        boxes.Clear();
        watch.Clear();
        const int before = probe->handled;
        if (how == Delivery::Sent) {
            SendMessageW(probe->Handle(), kFailMessage, 0, 0);
        } else {
            ASSERT_TRUE(PostMessageW(probe->Handle(), kFailMessage, 0, 0));
            ASSERT_TRUE(PumpUntil([&] { return probe->handled > before; })) << "the posted message never arrived";
        }
        ASSERT_EQ(probe->handled, before + 1);
    }

    // The window is back in use: active, enabled, the focus on its active control.
    void ExpectFormBackInUse() {
        EXPECT_TRUE(PumpUntil([&] {
            return GetActiveWindow() == form->Handle() && GetFocus() == form->edt1->Handle();
        })) << "active window "
            << GetActiveWindow() << ", focus " << GetFocus();
        EXPECT_TRUE(IsWindowEnabled(form->Handle()));
        EXPECT_TRUE(form->Active());
    }

    void ExpectErrorBox(const BoxSeen& box, const std::wstring& text, HWND owner) {
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, ff::Application->Title());
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
        EXPECT_TRUE(box.stopIcon);
        EXPECT_EQ(box.owner, owner);
    }

    HWND NewTopLevel(const wchar_t* title, bool visible = true) {
        HWND wnd = CreateTopLevel(title, visible);
        EXPECT_NE(wnd, nullptr);
        windows.push_back(wnd);
        return wnd;
    }

    BoxWatcher boxes;
    TFailingControl* probe = nullptr;
    ReportWatch watch;
    const std::vector<ff::TComponent*>& senders = watch.Senders();
    std::vector<HWND> windows;
};

TEST_F(ReportTest, FailureInAHandlerShowsOneBoxAndTheProgramGoesOn) {
    struct Case {
        std::wstring message, shown;
    };
    const Case cases[] = {
        {L"Why?", L"Why?."},
        {L"Done.", L"Done."},
        {L"Stop!", L"Stop!"},
        {L"(see above)", L"(see above)"},
        {L"half-", L"half-"},
        {L"trailing ", L"trailing "},
        {L"", L""},
        {L"\x041E\x0448\x0438\x0431\x043A\x0430", L"\x041E\x0448\x0438\x0431\x043A\x0430."},
        {L"Wait\x2026", L"Wait\x2026."},
    };
    for (const Case& c : cases)
        for (Delivery how : kDeliveries)
            for (int round = 1; round <= 2; ++round) {  // the same failure again gives a new box
                SCOPED_TRACE(testing::Message()
                             << testing::PrintToString(c.message) << ", " << Name(how) << ", round " << round);
                Fail(how, [&c] { throw ff::EInvalidOperation(c.message); });
                ASSERT_EQ(boxes.Boxes().size(), 1u);
                const BoxSeen& box = boxes.Boxes()[0];
                ExpectErrorBox(box, c.shown, form->Handle());
                EXPECT_FALSE(Contains(box.enabledWindows, form->Handle())) << "the form was usable under the box";
                EXPECT_EQ(senders, std::vector<ff::TComponent*>{probe}) << "not reported by the probe's own guard";
                ExpectFormBackInUse();
            }

    // The window still takes input.
    SetWindowTextW(form->edt1->Handle(), L"");
    SendKey('X');
    EXPECT_EQ(WindowText(form->edt1->Handle()), L"x");
}

TEST_F(ReportTest, AbortIsNeverReported) {
    struct Case {
        const char* what;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"EAbort", [] { throw ff::EAbort(L"quiet"); }},
        {"a class derived from EAbort", [] { throw EQuietAbort(L"quiet"); }},
    };
    for (const Case& c : cases)
        for (Delivery how : kDeliveries) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << Name(how));
            Fail(how, c.raise);
            PumpFor(50);
            EXPECT_TRUE(boxes.Boxes().empty()) << testing::PrintToString(boxes.Boxes()[0].text);
            EXPECT_EQ(senders, std::vector<ff::TComponent*>{probe});
            EXPECT_EQ(GetFocus(), form->edt1->Handle());
            EXPECT_TRUE(form->Active());
        }
    // Not a deaf watcher: an ordinary failure right after is reported.
    Fail(Delivery::Sent, [] { throw ff::EInvalidOperation(L"heard"); });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"heard.");
}

TEST_F(ReportTest, InnermostMessageIsShown) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::wstring shown;
    };
    const Case cases[] = {
        {"one inner exception",
         [] {
             ff::EInvalidOperation outer(L"Outer");
             outer.SetInner(ff::EConvertError(L"Inner"));
             throw outer;
         },
         L"Inner."},
        {"a chain of three",
         [] {
             ff::EConvertError middle(L"Middle");
             middle.SetInner(ff::EResNotFound(L"Innermost!"));
             ff::EInvalidOperation outer(L"Outer");
             outer.SetInner(middle);
             throw outer;
         },
         L"Innermost!"},
        {"an innermost without a message",
         [] {
             ff::EInvalidOperation outer(L"Outer?");
             outer.SetInner(ff::EConvertError(L""));
             throw outer;
         },
         L"Outer?."},
    };
    for (const Case& c : cases)
        for (Delivery how : kDeliveries) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << Name(how));
            Fail(how, c.raise);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            ExpectErrorBox(boxes.Boxes()[0], c.shown, form->Handle());
            ExpectFormBackInUse();
        }
}

// An allocation that fails is the framework's out-of-memory failure: the ordinary error box
// says so, and the program goes on.
TEST_F(ReportTest, AllocationFailureIsReportedAsOutOfMemory) {
    for (Delivery how : kDeliveries) {
        SCOPED_TRACE(Name(how));
        Fail(how, [] { throw std::bad_alloc(); });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        ExpectErrorBox(boxes.Boxes()[0], L"Out of memory.", form->Handle());
        EXPECT_EQ(senders, std::vector<ff::TComponent*>{probe});
        ExpectFormBackInUse();
    }
}

// A control whose window can no longer be made: its window was destroyed, and making it
// again fails every time.
class TUnbuildable : public ff::TWinControl {
public:
    explicit TUnbuildable(ff::TComponent* owner) : TWinControl(owner) {}
    const wchar_t* ClassName() const override { return L"TUnbuildable"; }
    bool refuse = false;

protected:
    void CreateParams(ff::TCreateParams& p) override {
        if (refuse) throw ff::EOutOfResources(L"no window for you");
        TWinControl::CreateParams(p);
    }
};

// The window is activated while its active control has no window and none can be made:
// activation never asks for one, so no box comes, let alone one after each other as every
// closed box activates the window again; the window itself takes the focus.
TEST_F(ReportTest, ActivationThatCannotGiveTheFocusToItsControlBringsNoBoxes) {
    auto* control = new TUnbuildable(form);
    control->SetName(L"unbuildable");
    control->SetBounds(240, 270, 16, 12);
    control->SetParent(form);
    ASSERT_TRUE(control->HandleAllocated());
    control->refuse = true;
    EXPECT_THROW(control->RecreateWnd(), ff::EOutOfResources);
    ASSERT_FALSE(control->HandleAllocated());

    HWND other = NewTopLevel(L"elsewhere");
    SetForegroundWindow(other);
    ASSERT_TRUE(PumpUntil([&] { return !form->Active(); }));
    form->SetActiveControl(control);
    boxes.Clear();
    SetForegroundWindow(form->Handle());
    PumpFor(1500);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().size()
                                       << " boxes, the first: " << testing::PrintToString(boxes.Boxes()[0].text);
    EXPECT_TRUE(form->Active());
    EXPECT_EQ(GetFocus(), form->Handle());
    ff::Free(control);
}

// With no report installed (no application object), the window-message guard falls back
// on the last-chance box; an EAbort still shows nothing there, and anything else does.
TEST_F(ReportTest, AbortIsNeverReportedWithoutAnApplicationEither) {
    const ff::FailureReport installed = ff::SetFailureReport(nullptr);
    for (Delivery how : kDeliveries) {
        SCOPED_TRACE(Name(how));
        Fail(how, [] { throw EQuietAbort(L"quiet"); });
        PumpFor(50);
        EXPECT_TRUE(boxes.Boxes().empty()) << testing::PrintToString(boxes.Boxes()[0].text);
    }
    Fail(Delivery::Sent, [] { throw ff::EInvalidOperation(L"heard"); });
    ff::SetFailureReport(installed);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, L"Application Error");
    EXPECT_NE(boxes.Boxes()[0].caption, ff::Application->Title()) << "the application was asked to report";
}

// Something thrown that is not an exception of the framework's family cannot be described
// beyond its type: it gets the "Application Error" box with an empty message part, and the
// program goes on all the same.
TEST_F(ReportTest, ForeignFailureGetsTheApplicationErrorBox) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::wstring type;
    };
    const Case cases[] = {
        {"an int", [] { throw 42; }, L"int"},
        {"a standard exception", [] { throw std::runtime_error("boom"); }, L"runtime_error"},
    };
    const std::wregex format(LR"(Exception (.+) in module window_tests\.exe at [0-9A-F]{16}\.\r\n\r\n)");
    for (const Case& c : cases)
        for (Delivery how : kDeliveries) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << Name(how));
            Fail(how, c.raise);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            const BoxSeen& box = boxes.Boxes()[0];
            EXPECT_EQ(box.caption, L"Application Error");
            std::wsmatch match;
            EXPECT_TRUE(std::regex_match(box.text, match, format)) << testing::PrintToString(box.text);
            if (match.size() == 2) {
                EXPECT_NE(match[1].str().find(c.type), std::wstring::npos) << testing::PrintToString(match[1].str());
            }
            EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
            EXPECT_TRUE(box.stopIcon);
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_FALSE(Contains(box.enabledWindows, form->Handle())) << "the form was usable under the box";
            EXPECT_EQ(senders, std::vector<ff::TComponent*>{probe});

            EXPECT_TRUE(IsWindowEnabled(form->Handle()));
            SetForegroundWindow(form->Handle());
            ExpectFormBackInUse();
            Fail(Delivery::Sent, [] { throw ff::EInvalidOperation(L"still here"); });
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            ExpectErrorBox(boxes.Boxes()[0], L"still here.", form->Handle());
            ExpectFormBackInUse();
        }
}

TEST_F(ReportTest, MouseCaptureIsCancelledBeforeTheBox) {
    struct Case {
        const char* what;
        HWND captured;
    };
    const Case cases[] = {
        {"the failing control", probe->Handle()},
        {"another control", form->edt1->Handle()},
        {"the form", form->Handle()},
    };
    for (const Case& c : cases)
        for (Delivery how : kDeliveries) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << Name(how));
            SetCapture(c.captured);
            ASSERT_EQ(GetCapture(), c.captured);
            Fail(how, [] { throw ff::EInvalidOperation(L"Captured"); });
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].capture, nullptr) << "the box came up with the mouse still captured";
            EXPECT_EQ(boxes.Boxes()[0].text, L"Captured.");
            EXPECT_EQ(GetCapture(), nullptr);
            ExpectFormBackInUse();
        }
}

// While the box is shown, the program's other visible windows are disabled; afterwards
// exactly those are enabled again, and the window that was active is active again.
TEST_F(ReportTest, OtherWindowsAreDisabledOnlyWhileTheBoxIsShown) {
    HWND other = NewTopLevel(L"another visible window");
    HWND alreadyDisabled = NewTopLevel(L"a disabled window");
    EnableWindow(alreadyDisabled, FALSE);
    HWND hidden = NewTopLevel(L"a hidden window", false);
    HWND app = ff::Application->Handle();
    PumpFor(30);
    ASSERT_EQ(GetActiveWindow(), form->Handle());
    ASSERT_TRUE(IsWindowVisible(other));

    for (Delivery how : kDeliveries) {
        SCOPED_TRACE(Name(how));
        Fail(how, [] { throw ff::EInvalidOperation(L"Blocked"); });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const BoxSeen& box = boxes.Boxes()[0];
        ExpectErrorBox(box, L"Blocked.", form->Handle());
        EXPECT_FALSE(Contains(box.enabledWindows, form->Handle()));
        EXPECT_FALSE(Contains(box.enabledWindows, other));
        EXPECT_FALSE(Contains(box.enabledWindows, alreadyDisabled));
        EXPECT_TRUE(Contains(box.enabledWindows, hidden)) << "only visible windows are disabled";
        EXPECT_TRUE(Contains(box.enabledWindows, app));

        ExpectFormBackInUse();
        EXPECT_TRUE(IsWindowEnabled(other));
        EXPECT_FALSE(IsWindowEnabled(alreadyDisabled)) << "a window disabled before the box was enabled by it";
        EXPECT_TRUE(IsWindowEnabled(hidden));
    }
}

TEST_F(ReportTest, BoxIsOwnedByTheActiveWindow) {
    HWND other = NewTopLevel(L"another window of the test");
    HWND app = ff::Application->Handle();
    struct Case {
        const char* what;
        HWND active, owner;
    };
    const Case cases[] = {
        {"the form active", form->Handle(), form->Handle()},
        {"another window active", other, other},
        {"no window of the program active", nullptr, app},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.active) {
            SetForegroundWindow(c.active);
        } else {
            SetActiveWindow(nullptr);
        }
        ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == c.active; })) << "active: " << GetActiveWindow();
        Fail(Delivery::Sent, [] { throw ff::EInvalidOperation(L"Owned"); });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const BoxSeen& box = boxes.Boxes()[0];
        ExpectErrorBox(box, L"Owned.", c.owner);
        EXPECT_FALSE(Contains(box.enabledWindows, form->Handle()));
        EXPECT_FALSE(Contains(box.enabledWindows, other));

        PumpFor(30);
        EXPECT_TRUE(IsWindowEnabled(form->Handle()));
        EXPECT_TRUE(IsWindowEnabled(other));
        if (c.active) {
            EXPECT_EQ(GetActiveWindow(), c.active) << "the owner is active again";
        }
    }
}

// Closes each box from its own loop once another window of the program, hidden when the box
// came up and so not disabled by it, has been shown and made the active window: the box is
// then closed while it is not active, so the system itself has no reason to activate the
// box's owner again. The box is closed by its OK command, not by a click on its button,
// which would give the box the focus and so activate it again first.
class ActivateElsewhereThenClose : public BoxWatcher {
public:
    explicit ActivateElsewhereThenClose(HWND elsewhere) : BoxWatcher(false) {
        elsewhere_ = elsewhere;
        activeBeforeClose_ = nullptr;
    }
    static HWND ActiveBeforeClose() { return activeBeforeClose_; }

protected:
    void Look(HWND box) override {
        BoxWatcher::Look(box);
        box_ = box;
        // Runs from the box's own loop, once it is shown.
        SetTimer(nullptr, 0, 10, &ActivateAndClose);
    }

private:
    static void CALLBACK ActivateAndClose(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        ShowWindow(elsewhere_, SW_SHOW);
        SetActiveWindow(elsewhere_);
        activeBeforeClose_ = GetActiveWindow();
        PostMessageW(box_, WM_COMMAND, IDOK, 0);
    }
    static inline HWND elsewhere_ = nullptr, box_ = nullptr, activeBeforeClose_ = nullptr;
};

class ReportActivationTest : public Form2Test {};

// After the box the owner is made the active window again, whatever was active when the
// box closed.
TEST_F(ReportActivationTest, TheOwnerIsActiveAgainAfterABoxClosedWhileAnotherWindowWasActive) {
    HWND elsewhere = CreateTopLevel(L"a window shown while the box is up", false);
    ASSERT_NE(elsewhere, nullptr);
    auto* probe = new TFailingControl(form);
    probe->SetName(L"probe");
    probe->SetBounds(200, 270, 16, 12);
    probe->SetParent(form);
    probe->raise = [] { throw ff::EInvalidOperation(L"Closed elsewhere"); };
    PumpFor(30);
    ASSERT_EQ(GetActiveWindow(), form->Handle());
    {
        ActivateElsewhereThenClose boxes(elsewhere);
        SendMessageW(probe->Handle(), kFailMessage, 0, 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, L"Closed elsewhere.");
        EXPECT_EQ(boxes.Boxes()[0].owner, form->Handle());
    }
    ASSERT_EQ(ActivateElsewhereThenClose::ActiveBeforeClose(), elsewhere)
        << "the other window was not active when the box closed: the case is not made";
    EXPECT_EQ(GetActiveWindow(), form->Handle()) << "the box's owner is not the active window again";
    PumpFor(50);
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    DestroyWindow(elsewhere);
}

}  // namespace
}  // namespace tests
