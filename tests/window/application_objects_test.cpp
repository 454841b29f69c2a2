// Several application objects may live at once (the failure injection makes one on a thread
// of its own beside the program's). The newest is the forms' environment; the failure
// report goes to the application. Whatever order they are freed in, what was in place
// before them is in place again: no form is left asking a freed one where its window
// belongs (the page heap ends the run at such a use after free).
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/controls/form.h"
#include "tests/support/box_watcher.h"
#include "tests/support/test_application.h"

namespace tests {
namespace {

HWND OwnerOfANewForm() {
    ff::TForm form(nullptr);
    return GetWindow(form.Handle(), GW_OWNER);
}

// The boxes shown when a failure of `sender` is reported now: the application's error box
// when its report is installed.
std::vector<BoxSeen> BoxesOfAReport(ff::TComponent& sender) {
    BoxWatcher boxes;
    try {
        throw ff::EInvalidOperation(L"reported");
    } catch (...) {
        if (!ff::ReportFailure(&sender)) return {};
    }
    return boxes.Boxes();
}

struct FreeingOrder {
    const char* name;
    bool firstMadeFirstFreed;
};

class ApplicationObjects : public testing::TestWithParam<FreeingOrder> {};

TEST_P(ApplicationObjects, FreedInAnyOrderPutBackWhatWasThere) {
    auto* first = new ff::TApplication();
    auto* second = new ff::TApplication();
    EXPECT_EQ(OwnerOfANewForm(), second->Handle()) << "the newest places the forms' windows";
    if (GetParam().firstMadeFirstFreed) {
        delete first;
        EXPECT_EQ(OwnerOfANewForm(), second->Handle()) << "the one left places them";
        delete second;
    } else {
        delete second;
        EXPECT_EQ(OwnerOfANewForm(), first->Handle()) << "the one left places them";
        delete first;
    }
    EXPECT_EQ(OwnerOfANewForm(), ff::Application->Handle());
    ff::TComponent sender(nullptr);
    const std::vector<BoxSeen> boxes = BoxesOfAReport(sender);
    ASSERT_EQ(boxes.size(), 1u) << "a failure goes to the application's report again";
    EXPECT_EQ(boxes[0].caption, ff::Application->Title());
    EXPECT_EQ(boxes[0].text, L"reported.");
}

// Run shows the main window, as ShowMainForm says it always does, and returns once the loop
// has taken the quit message, which alone sets Terminated.
TEST(ApplicationObjectsRun, ShowsTheMainWindowAndEndsAtTheQuitMessage) {
    ff::TApplication app;
    EXPECT_TRUE(app.ShowMainForm());
    ff::TForm* form = nullptr;
    app.CreateForm(form);
    ASSERT_EQ(app.MainForm(), form);
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    app.Terminate();
    EXPECT_FALSE(app.Terminated()) << "asking the loop to end is not its end";
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(IsWindowVisible(form->Handle())) << "Run shows the main window";
}

INSTANTIATE_TEST_SUITE_P(Orders, ApplicationObjects,
                         testing::Values(FreeingOrder{"FirstMadeFirstFreed", true},
                                         FreeingOrder{"LastMadeFirstFreed", false}),
                         [](const testing::TestParamInfo<FreeingOrder>& info) { return info.param.name; });

// Style changes of one window, seen as the system delivers them (WM_STYLECHANGING to it).
HWND g_watchedWindow = nullptr;
int g_styleChanges = 0;
LRESULT CALLBACK CountStyleChanges(int code, WPARAM w, LPARAM l) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(l);
    if (code == HC_ACTION && sent->hwnd == g_watchedWindow && sent->message == WM_STYLECHANGING) ++g_styleChanges;
    return CallNextHookEx(nullptr, code, w, l);
}

// With the main window on the taskbar, the hidden application window can never be
// activated and owns no button. A second main window finds it so already and leaves its
// style alone: writing the same style again is a round trip to the system and two
// style-change messages for nothing.
TEST(ApplicationObjects, ASecondMainWindowLeavesTheApplicationWindowsStyleAsItIs) {
    TestApplication& app = TestApplication::Get();
    ASSERT_TRUE(app.MainFormOnTaskBar());
    app.ForgetMainForm();
    ff::TForm* first = nullptr;
    app.CreateForm(first);
    const LONG_PTR style = GetWindowLongPtrW(app.Handle(), GWL_EXSTYLE);
    EXPECT_NE(style & WS_EX_NOACTIVATE, 0);
    EXPECT_EQ(style & WS_EX_APPWINDOW, 0);

    app.ForgetMainForm();
    g_watchedWindow = app.Handle();
    g_styleChanges = 0;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &CountStyleChanges, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ff::TForm* second = nullptr;
    app.CreateForm(second);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(app.MainForm(), second);
    EXPECT_EQ(g_styleChanges, 0);
    EXPECT_EQ(GetWindowLongPtrW(app.Handle(), GWL_EXSTYLE), style);

    delete second;
    delete first;
    app.ForgetMainForm();
}

}  // namespace
}  // namespace tests
