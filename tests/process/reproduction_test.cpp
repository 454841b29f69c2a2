// The three steps that the window lists, done to the built program with real mouse and
// keyboard input, watched from outside: the focus as the system reports it, and the error
// box as a window of the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "harness/drive/driven_program.h"
#include "harness/drive/host_paths.h"
#include "harness/drive/message_box.h"
#include "harness/drive/polling.h"
#include "harness/drive/send_input.h"
#include "harness/form2/form2_facts.h"

namespace tests::process {
namespace {

using namespace harness::drive;

// Waits for the one error box of the refused focus request, checks it and presses OK.
void ExpectRefusalBoxAndPressOk(Program& program, const Form2Windows& w) {
    HWND box = program.WaitForBox(nullptr, 5000);
    ASSERT_TRUE(box) << "no error box after TAB";
    const Box seen = ReadBox(box);
    EXPECT_EQ(seen.text, harness::form2::kRefusalBoxText);
    EXPECT_EQ(seen.caption, harness::form2::kBoxCaption);
    EXPECT_EQ(seen.owner, w.form);
    EXPECT_EQ(seen.buttonIds, std::vector<int>{IDOK});
    // Modal: the window cannot be used while the box is up, and the box has the focus.
    EXPECT_FALSE(IsWindowEnabled(w.form));
    EXPECT_TRUE(IsChild(box, program.Focus()) || program.Focus() == box);
    EXPECT_EQ(program.Boxes().size(), 1u);

    PressOk(box);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000)) << "the box did not close on OK";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(w.form) != FALSE; }, 2000));
}

TEST(Reproduction, ClearClickTabShowsTheBoxAndKeepsTheFocusOnCk1) {
    Program program(L"ForceFocus.exe");
    const Form2Windows w = program.WaitForForm2Windows();
    ASSERT_TRUE(w.form && w.edt1 && w.edt2 && w.ck1) << "Form2 or its controls were not found";
    ASSERT_TRUE(program.WaitForFocus(w.edt1)) << "the focus did not start in edt1";
    ASSERT_TRUE(MakeForeground(w.form)) << "the driver could not make Form2 the foreground window";
    ASSERT_EQ(SendMessageW(w.ck1, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(IsWindowEnabled(w.edt2));

    // 1. Clear the check box: the click gives it the focus, and edt2 follows the link.
    ClickCenter(w.ck1);
    EXPECT_TRUE(program.WaitForFocus(w.ck1)) << "the click on ck1 did not give it the focus";
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(w.ck1, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, 2000));
    EXPECT_FALSE(IsWindowEnabled(w.edt2));
    EXPECT_TRUE(program.Boxes().empty()) << "the click passed the focus on";

    // 2. Into the first edit box.
    ClickCenter(w.edt1);
    ASSERT_TRUE(program.WaitForFocus(w.edt1)) << "the click into edt1 did not give it the focus";

    // 3. TAB: ck1 takes the focus and passes it on to the disabled edt2; refused.
    SendKeyStroke(VK_TAB);
    ExpectRefusalBoxAndPressOk(program, w);
    EXPECT_TRUE(program.WaitForFocus(w.ck1)) << "the focus is not on ck1 after the box";
    EXPECT_EQ(GetForegroundWindow(), w.form);
    // No second box follows the return of the focus.
    Sleep(300);
    EXPECT_TRUE(program.Boxes().empty());
    EXPECT_EQ(program.Focus(), w.ck1);
    EXPECT_EQ(SendMessageW(w.ck1, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // The program goes on: TAB from ck1 wraps to edt1, and TAB again fails again.
    SendKeyStroke(VK_TAB);
    EXPECT_TRUE(program.WaitForFocus(w.edt1)) << "TAB from ck1 did not reach edt1";
    EXPECT_TRUE(program.Boxes().empty());
    SendKeyStroke(VK_TAB);
    ExpectRefusalBoxAndPressOk(program, w);
    EXPECT_TRUE(program.WaitForFocus(w.ck1));
    Sleep(300);
    EXPECT_TRUE(program.Boxes().empty());

    ASSERT_TRUE(PostMessageW(w.form, WM_CLOSE, 0, 0));
    const auto code = program.WaitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "the program did not end after WM_CLOSE";
    EXPECT_EQ(*code, 0u);
}

// With ck1 left checked, the same TAB carries the focus through ck1 on to edt2.
TEST(Reproduction, TabWithCk1CheckedEndsOnEdt2WithoutABox) {
    Program program(L"ForceFocus.exe");
    const Form2Windows w = program.WaitForForm2Windows();
    ASSERT_TRUE(w.form && w.edt1 && w.edt2 && w.ck1);
    ASSERT_TRUE(program.WaitForFocus(w.edt1));
    ASSERT_TRUE(MakeForeground(w.form));
    SendKeyStroke(VK_TAB);
    EXPECT_TRUE(program.WaitForFocus(w.edt2)) << "TAB from edt1 did not end on edt2";
    Sleep(300);
    EXPECT_TRUE(program.Boxes().empty());
    EXPECT_EQ(program.Focus(), w.edt2);

    ASSERT_TRUE(PostMessageW(w.form, WM_CLOSE, 0, 0));
    const auto code = program.WaitForExit(10000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

// The program's title follows its file name: every character after the first is lowered,
// so a copy whose name ends in a capital shows it lowered too. A renamed copy of the built
// program, started as a process, shows its title as the caption of the refusal's box.
TEST(Reproduction, TheBoxCaptionIsTheTitleOfTheProgramFilesOwnName) {
    struct Case {
        const wchar_t* fileName;
        const wchar_t* caption;
    };
    const Case cases[] = {
        {L"SAMPLE.EXE", L"Sample"},                // the last capital is lowered as well
        {L"\u00c9T\u00c9.EXE", L"\u00c9t\u00e9"},  // lowered by the system's rule, beyond ASCII
    };
    wchar_t temp[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"ff-title-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.fileName));
        const std::wstring copy = folder + L"\\" + c.fileName;
        ASSERT_TRUE(CopyFileW(ProgramPath(L"ForceFocus.exe").c_str(), copy.c_str(), FALSE))
            << "error " << GetLastError();
        {
            Program program(copy);
            const Form2Windows w = program.WaitForForm2Windows();
            ASSERT_TRUE(w.form && w.edt1 && w.ck1) << "Form2 or its controls were not found";
            ASSERT_TRUE(program.WaitForFocus(w.edt1));
            ASSERT_TRUE(MakeForeground(w.form));
            ClickCenter(w.ck1);
            ASSERT_TRUE(program.WaitForFocus(w.ck1));
            ClickCenter(w.edt1);
            ASSERT_TRUE(program.WaitForFocus(w.edt1));
            SendKeyStroke(VK_TAB);
            HWND box = program.WaitForBox(nullptr, 5000);
            ASSERT_TRUE(box) << "no error box after TAB";
            const Box seen = ReadBox(box);
            EXPECT_EQ(seen.caption, c.caption);
            EXPECT_EQ(seen.text, harness::form2::kRefusalBoxText);
            PressOk(box);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
            ASSERT_TRUE(PostMessageW(w.form, WM_CLOSE, 0, 0));
            const auto code = program.WaitForExit(10000);
            ASSERT_TRUE(code.has_value()) << "the program did not end after WM_CLOSE";
            EXPECT_EQ(*code, 0u);
        }
        EXPECT_TRUE(DeleteFileW(copy.c_str()));
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace tests::process
