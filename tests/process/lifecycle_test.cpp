// The program as a whole process: how it starts under each show command, and every way
// it ends (its window closed, Alt+F4, the end of the Windows session).
#include <gtest/gtest.h>

#include "harness/drive/driven_program.h"
#include "harness/drive/polling.h"
#include "harness/drive/send_input.h"
#include "harness/drive/window_search.h"
#include "harness/form2/form2_facts.h"

namespace tests::process {
namespace {

using namespace harness::drive;

const wchar_t kProgram[] = L"ForceFocus.exe";

// Ends the program through its window, as the close box would, and expects a clean end.
void CloseAndExpectCleanExit(Program& program, HWND form) {
    ASSERT_TRUE(PostMessageW(form, WM_CLOSE, 0, 0));
    const auto code = program.WaitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "the program did not end after WM_CLOSE";
    EXPECT_EQ(*code, 0u);
}

SIZE ClientSize(HWND wnd) {
    RECT r{};
    GetClientRect(wnd, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST(Lifecycle, StartsAtNormalSizeActiveWithFocusInEdt1) {
    Program program(kProgram);
    const Form2Windows w = program.WaitForForm2Windows();
    ASSERT_TRUE(w.form) << "no visible Form2 window";
    ASSERT_TRUE(w.edt1 && w.edt2 && w.ck1 && w.txt1 && w.txt2) << "the controls were not found";
    EXPECT_TRUE(program.WaitForFocus(w.edt1)) << "the focus never reached edt1";

    EXPECT_EQ(ClassOf(w.form), harness::form2::kClassName);
    EXPECT_FALSE(IsZoomed(w.form));
    EXPECT_FALSE(IsIconic(w.form));
    const SIZE client = ClientSize(w.form);
    EXPECT_EQ(client.cx, harness::form2::kClientWidth);
    EXPECT_EQ(client.cy, harness::form2::kClientHeight);
    const GUITHREADINFO gui = program.GuiInfo();
    EXPECT_EQ(gui.hwndActive, w.form);
    EXPECT_EQ(GetForegroundWindow(), w.form);
    // One window only: the hidden application window never shows.
    EXPECT_EQ(program.TopLevelWindows(nullptr, nullptr, true), std::vector<HWND>{w.form});
    EXPECT_EQ(program.TopLevelWindows(L"TApplication", nullptr, false).size(), 1u);
    EXPECT_TRUE(program.Boxes().empty());
    CloseAndExpectCleanExit(program, w.form);
}

TEST(Lifecycle, WmCloseEndsTheProcessWithExitCode0) {
    Program program(kProgram);
    HWND form = program.WaitForForm();
    ASSERT_TRUE(form);
    CloseAndExpectCleanExit(program, form);
    EXPECT_FALSE(IsWindow(form));
}

// A second copy started later takes the foreground; the first is brought back to the
// front from the driver, and the real Alt+F4 then ends that one only.
TEST(Lifecycle, AltF4EndsTheForegroundProcessWithExitCode0) {
    Program program(kProgram);
    const Form2Windows w = program.WaitForForm2Windows();
    ASSERT_TRUE(w.form);
    ASSERT_TRUE(program.WaitForFocus(w.edt1));
    Program other(kProgram);
    HWND otherForm = other.WaitForForm();
    ASSERT_TRUE(otherForm);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == otherForm; }, 5000));

    ASSERT_TRUE(MakeForeground(w.form)) << "the driver could not make Form2 the foreground window";
    EXPECT_TRUE(program.WaitForFocus(w.edt1)) << "reactivation did not give the focus back to edt1";
    SendKeyStroke(VK_F4, kAlt);
    const auto code = program.WaitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "Alt+F4 did not end the program";
    EXPECT_EQ(*code, 0u);
    EXPECT_TRUE(other.Running()) << "Alt+F4 reached a window that was not in the foreground";
    CloseAndExpectCleanExit(other, otherForm);
}

TEST(Lifecycle, ShowMaximizedStartsMaximized) {
    Program program(kProgram, SW_SHOWMAXIMIZED);
    const Form2Windows w = program.WaitForForm2Windows();
    ASSERT_TRUE(w.form);
    EXPECT_TRUE(WaitUntil([&] { return IsZoomed(w.form) != FALSE; }, 3000));
    EXPECT_FALSE(IsIconic(w.form));
    // Really maximized, not only flagged so: the client area is larger than its stored size.
    const SIZE client = ClientSize(w.form);
    EXPECT_GT(client.cx, harness::form2::kClientWidth);
    EXPECT_GT(client.cy, harness::form2::kClientHeight);
    EXPECT_TRUE(program.WaitForFocus(w.edt1));
    EXPECT_EQ(GetForegroundWindow(), w.form);
    CloseAndExpectCleanExit(program, w.form);
}

TEST(Lifecycle, ShowMinNoActiveStartsMinimizedAndInactive) {
    Program program(kProgram, SW_SHOWMINNOACTIVE);
    const Form2Windows w = program.WaitForForm2Windows();
    ASSERT_TRUE(w.form);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(w.form) != FALSE; }, 3000));
    // Give a wrong activation time to happen before looking.
    Sleep(300);
    EXPECT_TRUE(IsIconic(w.form));
    EXPECT_FALSE(IsZoomed(w.form));
    EXPECT_NE(GetForegroundWindow(), w.form);
    EXPECT_NE(program.GuiInfo().hwndActive, w.form);
    CloseAndExpectCleanExit(program, w.form);
}

TEST(Lifecycle, SessionEndIsNotRefusedAndEndsWithExitCode0) {
    Program program(kProgram);
    const Form2Windows w = program.WaitForForm2Windows();
    ASSERT_TRUE(w.form);
    ASSERT_TRUE(program.WaitForFocus(w.edt1));
    const auto appWindows = program.TopLevelWindows(L"TApplication", nullptr, false);
    ASSERT_EQ(appWindows.size(), 1u);
    HWND app = appWindows.front();

    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(w.form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "the window refused the end of the session";
    answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(app, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "the application window refused the end of the session";
    // Asking is not ending.
    Sleep(200);
    ASSERT_TRUE(program.Running());
    EXPECT_TRUE(IsWindowVisible(w.form));

    // The process ends inside this message, so the call may come back unanswered.
    SendMessageTimeoutW(app, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
    const auto code = program.WaitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "WM_ENDSESSION did not end the program";
    EXPECT_EQ(*code, 0u);
}

}  // namespace
}  // namespace tests::process
