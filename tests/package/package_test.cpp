// The zip as a Windows user gets it: unpacked into a fresh folder (whose path has a space
// and letters beyond ASCII, as a user's downloads folder may), each program started from
// there and watched from outside as any other process sees it. The folder is given with
// --program-dir=DIR, the zip's top folder (tests/scripts/package_zip_test.sh unpacks it).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/drive/driven_program.h"
#include "harness/drive/host_paths.h"
#include "harness/drive/message_box.h"
#include "harness/drive/polling.h"
#include "harness/drive/send_input.h"
#include "harness/drive/window_search.h"

namespace tests::package {
namespace {

using namespace harness::drive;

// The folder given with --program-dir, where the unpacked zip's programs are looked for
// (tests/process/process_main.cpp): never the driver's own, which holds none of them.
std::wstring UnpackedFolder() {
    const std::wstring program = ProgramPath(L"ForceFocus.exe");
    return program.substr(0, program.find_last_of(L'\\'));
}

std::wstring InFolder(const std::wstring& relative) { return UnpackedFolder() + L"\\" + relative; }

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's visible top-level window with this caption, waited for; null when the
// program ended or showed a box instead.
HWND WaitForWindowTitled(const Program& program, const wchar_t* caption) {
    HWND form = nullptr;
    WaitUntil(
        [&] {
            const auto found = program.TopLevelWindows(nullptr, caption, true);
            form = found.empty() ? nullptr : found.front();
            return form != nullptr || !program.Boxes().empty() || !program.Running();
        },
        20000);
    return form;
}

void CloseAndExpectExitCode0(Program& program, HWND form) {
    ASSERT_TRUE(PostMessageW(form, WM_CLOSE, 0, 0));
    const auto code = program.WaitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "the program did not end after WM_CLOSE";
    EXPECT_EQ(*code, 0u);
}

// Each program is the unpacked one, never one of the build: the driver's own folder,
// looked in first, must hold none of them.
TEST(UnpackedPrograms, AreFoundInTheUnpackedFolderOnly) {
    for (const wchar_t* name : {L"ForceFocus.exe", L"ForceFocusMended.exe", L"ForceFocusLab.exe"}) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_FALSE(FileExists(OwnFolder() + L"\\" + name)) << "a program beside the driver";
        EXPECT_TRUE(FileExists(InFolder(name))) << "not in the zip";
    }
}

// A stripped program carries no symbol table: its file header points at none. Read as
// the bytes on the disk, not through the loader, which ignores the table.
TEST(UnpackedPrograms, CarryNoSymbolTable) {
    for (const wchar_t* name : {L"ForceFocus.exe", L"ForceFocusMended.exe", L"ForceFocusLab.exe"}) {
        SCOPED_TRACE(Narrow(name));
        const std::string bytes = ReadBytes(InFolder(name));
        ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER)) << "no program in the zip";
        IMAGE_DOS_HEADER dos{};
        std::memcpy(&dos, bytes.data(), sizeof dos);
        ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
        ASSERT_LE(static_cast<size_t>(dos.e_lfanew) + sizeof(IMAGE_NT_HEADERS64), bytes.size());
        IMAGE_NT_HEADERS64 nt{};
        std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
        ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
        EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
        EXPECT_EQ(nt.FileHeader.PointerToSymbolTable, 0u);
        EXPECT_EQ(nt.FileHeader.NumberOfSymbols, 0u);
        std::printf("%ls: %zu bytes\n", name, bytes.size());
    }
}

// Each of the two programs opens its window, and the three steps of its README tell them
// apart: the refusal's box with the library's check box, none with the mended one.
TEST(UnpackedPrograms, EachOpensTheWindowAndTheThreeStepsShowWhichItIs) {
    struct Case {
        const wchar_t* name;
        bool showsTheBox;
    };
    for (const Case& c : {Case{L"ForceFocus.exe", true}, Case{L"ForceFocusMended.exe", false}}) {
        SCOPED_TRACE(Narrow(c.name));
        Program program(InFolder(c.name));
        const Form2Windows w = program.WaitForForm2Windows();
        ASSERT_TRUE(w.form && w.edt1 && w.edt2 && w.ck1 && w.txt1 && w.txt2) << "Form2 or its controls were not found";
        EXPECT_EQ(TextOf(w.ck1), L"the faulty JVcheckbox");
        ASSERT_TRUE(program.WaitForFocus(w.edt1)) << "the focus did not start in edt1";
        ASSERT_TRUE(MakeForeground(w.form));

        ClickCenter(w.ck1);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(w.ck1, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, 2000));
        EXPECT_FALSE(IsWindowEnabled(w.edt2));
        ClickCenter(w.edt1);
        ASSERT_TRUE(program.WaitForFocus(w.edt1));
        SendKeyStroke(VK_TAB);
        if (c.showsTheBox) {
            HWND box = program.WaitForBox(nullptr, 5000);
            ASSERT_TRUE(box) << "no error box after TAB";
            const Box seen = ReadBox(box);
            EXPECT_EQ(seen.text, L"Cannot focus a disabled or invisible window.");
            EXPECT_EQ(seen.caption, L"Forcefocus");
            PressOk(box);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
        } else {
            Sleep(500);
            EXPECT_TRUE(program.Boxes().empty()) << "a box with the mended check box";
        }
        EXPECT_TRUE(program.WaitForFocus(w.ck1)) << "the focus is not on the check box after TAB";
        CloseAndExpectExitCode0(program, w.form);
    }
}

// Without a file the lab opens the program's own description; with one of the packed
// variants, named as the README's commands name them (relative to the folder), that
// window.
TEST(UnpackedLab, OpensItsOwnDescriptionAndEachPackedVariant) {
    struct Case {
        const wchar_t* arguments;
        const wchar_t* caption;
    };
    const Case cases[] = {
        {L"", L"Form2"},
        {L"variants\\box-grayed.form", L"Lab: the box grayed"},
        {L"variants\\invert-checked.form", L"Lab: loInvertChecked"},
        {L"variants\\target-hidden.form", L"Lab: the target hidden"},
        {L"--mended variants\\two-targets.form", L"Lab: two linked targets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.arguments));
        Program lab(InFolder(L"ForceFocusLab.exe"), Program::kNoShowCommand, c.arguments);
        HWND form = WaitForWindowTitled(lab, c.caption);
        ASSERT_NE(form, nullptr) << "no window \"" << Narrow(c.caption) << "\""
                                 << (lab.Boxes().empty() ? "" : ": " + Narrow(ReadBox(lab.Boxes().front()).text));
        Sleep(200);
        EXPECT_TRUE(lab.Boxes().empty()) << "a box beside the window";
        CloseAndExpectExitCode0(lab, form);
    }
}

// A copy of a packed variant with one wrong value, as a user makes one to try their own:
// refused in the lab's box at the line and column an editor shows (the copy keeps the
// packed CRLF line ends), before any window, with exit code 1.
TEST(UnpackedLab, RefusesABrokenCopyOfAVariantInItsBox) {
    std::string text = ReadBytes(InFolder(L"variants\\two-targets.form"));
    const std::string stored = "\r\n  Caption = 'Lab: two linked targets'\r\n";
    const size_t at = text.find(stored);
    ASSERT_NE(at, std::string::npos) << "two-targets.form has no CRLF line " << stored;
    text.replace(at, stored.size(), "\r\n  Caption = 5\r\n");
    // Beside the unpacked folder, as the zip's own files are left as they came.
    const std::wstring folder = UnpackedFolder();
    const std::wstring copy = folder.substr(0, folder.find_last_of(L'\\')) + L"\\my own copy.form";
    std::ofstream(std::filesystem::path(copy), std::ios::binary) << text;

    Program lab(InFolder(L"ForceFocusLab.exe"), Program::kNoShowCommand, L"\"" + copy + L"\"");
    HWND box = lab.WaitForBox(L"ForceFocusLab");
    ASSERT_NE(box, nullptr) << "no box; the lab " << (lab.Running() ? "still runs" : "ended");
    std::vector<HWND> windows;
    for (HWND wnd : lab.TopLevelWindows(nullptr, nullptr, true))
        if (ClassOf(wnd) != L"#32770") windows.push_back(wnd);
    EXPECT_TRUE(windows.empty()) << "a window appeared beside the refusal";
    const Box seen = ReadBox(box);
    std::printf("refusal: %s\n", Narrow(seen.text).c_str());
    EXPECT_NE(seen.text.find(L"Error reading Form2.Caption at line 4, column 3"), std::wstring::npos)
        << Narrow(seen.text);
    EXPECT_EQ(seen.buttonIds, std::vector<int>{IDOK});
    PressOk(box);
    const auto code = lab.WaitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "the lab did not end after its box";
    EXPECT_EQ(*code, 1u);
}

}  // namespace
}  // namespace tests::package
