// ForceFocusLab.exe started as a user starts it, with a file on its command line: each
// variant in docs/variants opens as a window with no box; every file that cannot be
// opened or read is refused in a box that says which file and why (the reader's message
// with its line and column, or the system's), with exit code 1, before any window appears.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness/drive/driven_program.h"
#include "harness/drive/host_paths.h"
#include "harness/drive/message_box.h"
#include "harness/drive/polling.h"
#include "harness/drive/send_input.h"
#include "harness/drive/window_search.h"

namespace tests::lab {
namespace {

using namespace harness::drive;

constexpr wchar_t kLab[] = L"ForceFocusLab.exe";
constexpr wchar_t kCaption[] = L"ForceFocusLab";

std::filesystem::path Scratch() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::filesystem::path dir = std::filesystem::path(temp) / L"ff_lab_test";
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path WriteFile(const std::wstring& name, const std::string& bytes) {
    const std::filesystem::path path = Scratch() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path Source(const char* relative) {
    const std::string root = FF_SOURCE_DIR;
    return std::filesystem::path(ToWindowsPath(std::wstring(root.begin(), root.end()) + L"/" +
                                               std::wstring(relative, relative + strlen(relative))));
}

std::wstring Quoted(const std::filesystem::path& path) { return L"\"" + path.wstring() + L"\""; }

// The system's own text for an error, as FormatMessage gives it.
std::wstring SystemText(DWORD error) {
    wchar_t buffer[512] = {};
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                   buffer, 512, nullptr);
    std::wstring text(buffer, n);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

// Windows of the program other than its boxes.
std::vector<HWND> Windows(const Program& program) {
    std::vector<HWND> out;
    for (HWND w : program.TopLevelWindows(nullptr, nullptr, true)) {
        wchar_t cls[32] = {};
        GetClassNameW(w, cls, 32);
        if (std::wstring(cls) != L"#32770") out.push_back(w);
    }
    return out;
}

struct Refusal {
    const char* name;
    std::function<std::wstring()> arguments;  // made when the case runs
    std::vector<std::wstring> mentions;       // what the box must say, besides the file
    bool namesFile;
    unsigned exitCode;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// The shipped description with one byte sequence put in place of another.
std::string StoredWith(const std::string& from, const std::string& to) {
    std::string text = ReadFile(Source("window/Unit2.form"));
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// 1-based line of the first occurrence of `needle` in `text`.
int LineOf(const std::string& text, const std::string& needle) {
    const size_t at = text.find(needle);
    return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

std::wstring Lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

std::wstring Place(int line, int column) {
    return L"line " + std::to_wstring(line) + L", column " + std::to_wstring(column);
}

// A form of `count` objects in all: the root and count - 1 edit boxes.
std::string FormOf(size_t count) {
    std::string text = "object Form2: TForm2\n  Caption = 'Lab: many objects'\n";
    for (size_t i = 1; i < count; ++i)
        text += "  object e" + std::to_string(i) + ": TEdit\n    Left = " + std::to_string(i % 500) + "\n  end\n";
    return text + "end\n";
}

// The shipped description with the root's class named otherwise.
std::string RootOfClass(const std::string& className) { return StoredWith("Form2: TForm2", "Form2: " + className); }

// UTF-16 code units of ASCII text, little or big end first, without a byte-order mark.
std::string Utf16Of(const std::string& ascii, bool littleEndian) {
    std::string out;
    for (const char c : ascii) {
        out += littleEndian ? c : '\0';
        out += littleEndian ? '\0' : c;
    }
    return out;
}

// The refusal of a file that holds `text`: named after the case, and refused with exit code 1.
Refusal OfFile(const char* name, std::string text, std::vector<std::wstring> mentions) {
    const std::wstring file = std::wstring(name, name + strlen(name)) + L".form";
    return {name, [file, text] { return Quoted(WriteFile(file, text)); }, std::move(mentions), true, 1};
}

std::vector<Refusal> Refusals() {
    // The invalid byte replaces the 'F' of "Caption = 'Form2'": column 14 of its line.
    const std::string badUtf8 = StoredWith("Caption = 'Form2'",
                                           "Caption = '\xFF"
                                           "orm2'");
    const int captionLine = LineOf(badUtf8, "Caption = '\xFF");
    // Read in full, then refused where the form is built: the object's place.
    const std::string unknownClass = StoredWith("edt1: TEdit", "edt1: TFoo");
    // Ten megabytes: the whole description, then blank lines, then a stray word at the
    // very end, so the refusal shows the reader went through all of it.
    std::string big = ReadFile(Source("window/Unit2.form"));
    const int bigLines = static_cast<int>(std::count(big.begin(), big.end(), '\n'));
    const size_t padLines = (10u << 20) / 2;
    big += std::string(padLines * 2, ' ');
    for (size_t i = 0; i < padLines; ++i) big[big.size() - 2 * i - 1] = '\n';
    big += "stray";
    const int strayLine = bigLines + static_cast<int>(padLines) + 1;
    const std::string shipped = ReadFile(Source("window/Unit2.form"));
    // One object past the budget of 2,000: the 2,001st in stored order, "e2000", is named.
    const std::string overBudget = FormOf(2001);
    const std::string hugeCaption = StoredWith("Caption = 'Form2'", "Caption = '" + std::string(1050000, 'x') + "'");
    const std::string captionPastBound = StoredWith("Caption = 'Form2'", "Caption = '" + std::string(32768, 'x') + "'");
    // A class the reader does not know, named by 20,000 characters: the box quotes it cut
    // short (the screen-width check below is the point).
    const std::string longUnknownClass = StoredWith("edt1: TEdit", "edt1: T" + std::string(20000, 'Q'));
    std::vector<Refusal> refusals = {
        {"missing_file",
         [] { return Quoted(Scratch() / L"no such file.form"); },
         {SystemText(ERROR_FILE_NOT_FOUND)},
         true,
         1},
        {"folder", [] { return Quoted(Scratch()); }, {L"folder"}, true, 1},
        {"empty_file", [] { return Quoted(WriteFile(L"empty.form", "")); }, {Place(1, 1), L"end of input"}, true, 1},
        {"ten_megabytes",
         [big] { return Quoted(WriteFile(L"ten megabytes.form", big)); },
         {Place(strayLine, 1), L"stray"},
         true,
         1},
        {"invalid_utf8",
         [badUtf8] { return Quoted(WriteFile(L"invalid utf8.form", badUtf8)); },
         {Place(captionLine, 14), L"invalid UTF-8", L"0xFF"},
         true,
         1},
        {"over_the_size_limit",
         [] { return Quoted(WriteFile(L"huge.form", std::string((16u << 20) + 1, ' '))); },
         {L"16777217 bytes"},
         true,
         1},
        {"unknown_class_while_building",
         [unknownClass] { return Quoted(WriteFile(L"unknown class.form", unknownClass)); },
         {L"TFoo", Place(LineOf(unknownClass, "object edt1: TFoo"), 3)},
         true,
         1},
        {"two_files", [] { return std::wstring(L"a.form b.form"); }, {L"[--mended] [FILE]"}, false, 2},
        {"empty_name", [] { return std::wstring(L"\"\""); }, {L"[--mended] [FILE]"}, false, 2},
        OfFile("utf16_little_endian_without_mark", Utf16Of(shipped, true), {L"looks like UTF-16"}),
        OfFile("utf16_big_endian_without_mark", Utf16Of(shipped, false), {L"looks like UTF-16"}),
        OfFile("utf16_with_mark", "\xFF\xFE" + Utf16Of(shipped, true), {L"stored as UTF-16"}),
        {"device_nul", [] { return Quoted(L"NUL"); }, {L"device"}, true, 1},
        {"device_com1", [] { return Quoted(L"COM1"); }, {L"device"}, true, 1},
        {"device_aux", [] { return Quoted(L"AUX"); }, {L"device"}, true, 1},
        OfFile("objects_over_the_budget", overBudget, {Place(LineOf(overBudget, "object e2000:"), 3), L"2000"}),
        OfFile("caption_of_a_million_characters", hugeCaption,
               {Place(LineOf(hugeCaption, "Caption = 'x"), 3), L"32767"}),
        OfFile("caption_one_past_the_bound", captionPastBound,
               {Place(LineOf(captionPastBound, "Caption = 'x"), 3), L"32767"}),
        OfFile("unknown_class_of_20000_characters", longUnknownClass,
               {Place(LineOf(longUnknownClass, "object edt1: TQ"), 3), L"TQQQ"}),
    };
    // The form's window class is named after the root's class: no class of the system's or
    // of the application's may be taken over, nor a name longer than a class name can be.
    for (const char* taken :
         {"Edit", "Static", "Button", "ComboBox", "ListBox", "ScrollBar", "tooltips_class32", "TApplication", "edit"})
        refusals.push_back(OfFile(taken, RootOfClass(taken), {Place(1, 1), L"taken"}));
    // A control at the root is no form, whatever its component name says: the class decides.
    for (const char* control : {"TEdit", "TJvCheckBox", "TStaticText"})
        refusals.push_back(OfFile(control, RootOfClass(control), {Place(1, 1), L"a control"}));
    refusals.push_back(OfFile("class_name_of_256", RootOfClass("T" + std::string(255, 'W')),
                              {Place(1, 1), L"256 characters", L"255"}));
    refusals.push_back(OfFile("class_name_of_300", RootOfClass("T" + std::string(299, 'W')),
                              {Place(1, 1), L"300 characters", L"255"}));
    return refusals;
}

class LabRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(LabRefusal, IsABoxBeforeAnyWindowAndAnExitCode) {
    const Refusal& r = GetParam();
    const std::wstring arguments = r.arguments();
    Program lab(kLab, Program::kNoShowCommand, arguments);
    HWND box = lab.WaitForBox(kCaption);
    ASSERT_NE(box, nullptr) << "no box; the lab " << (lab.Running() ? "still runs" : "ended");
    EXPECT_TRUE(Windows(lab).empty()) << "a window appeared beside the refusal";
    const Box seen = ReadBox(box);
    std::printf("%s: %s\n", r.name, testing::PrintToString(seen.text).c_str());
    // Whatever the file holds, the box fits on the screen: a text quoted at any length
    // would make it wider than the screen, its OK button out of reach.
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(box, &frame));
    EXPECT_LE(frame.right - frame.left, GetSystemMetrics(SM_CXSCREEN)) << "the box is wider than the screen";
    EXPECT_LE(frame.bottom - frame.top, GetSystemMetrics(SM_CYSCREEN)) << "the box is taller than the screen";
    if (r.namesFile) {
        const std::wstring file = arguments.substr(1, arguments.size() - 2);
        EXPECT_NE(seen.text.find(L"\"" + file + L"\""), std::wstring::npos) << "the box does not name the file";
    }
    // The reader starts a message with its place ("Line 4, column 14: ..."), and names it
    // within one ("... at line 36, column 3"): case does not matter here.
    for (const std::wstring& word : r.mentions)
        EXPECT_NE(Lower(seen.text).find(Lower(word)), std::wstring::npos)
            << "the box does not say " << testing::PrintToString(word);
    EXPECT_EQ(seen.buttonIds, std::vector<int>{IDOK});
    PressOk(box);
    const auto code = lab.WaitForExit(10000);
    ASSERT_TRUE(code.has_value()) << "the lab did not end after the box";
    EXPECT_EQ(*code, r.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Files, LabRefusal, testing::ValuesIn(Refusals()),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Each worked variant opens as a window titled as it says, with no box, in either class,
// and the lab ends with exit code 0 when the window is closed.
TEST(LabVariants, EachOpensAsAWindowAndClosesCleanly) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Source("docs/variants")))
        if (entry.path().extension() == L".form") files.push_back(entry.path());
    ASSERT_GE(files.size(), 4u);
    for (const auto& file : files) {
        for (const bool mended : {false, true}) {
            SCOPED_TRACE(file.filename().string() + (mended ? " --mended" : ""));
            const std::string text = ReadFile(file);
            const size_t at = text.find("Caption = '");
            ASSERT_NE(at, std::string::npos);
            const std::string caption = text.substr(at + 11, text.find('\'', at + 11) - at - 11);
            Program lab(kLab, Program::kNoShowCommand, (mended ? L"--mended " : L"") + Quoted(file));
            HWND form = nullptr;
            for (int i = 0; i < 200 && !form && lab.Running(); ++i) {
                const auto found =
                    lab.TopLevelWindows(nullptr, std::wstring(caption.begin(), caption.end()).c_str(), true);
                if (!found.empty()) form = found.front();
                Sleep(50);
            }
            ASSERT_NE(form, nullptr) << "no window \"" << caption << "\"";
            Sleep(200);
            EXPECT_TRUE(lab.Boxes().empty()) << "a box beside the window";
            PostMessageW(form, WM_CLOSE, 0, 0);
            const auto code = lab.WaitForExit(10000);
            ASSERT_TRUE(code.has_value());
            EXPECT_EQ(*code, 0u);
        }
    }
}

// Each limit the lab sets lets its own bound through: a root class of 255 characters names
// the form's window class, 2,000 objects (the budget) all get their windows, a caption of
// 32,767 characters is the window's title, a leading byte-order mark is dropped. Each
// opens with no box and closes with 0.
TEST(LabBoundaries, EachAtItsBoundOpensAsAWindow) {
    struct AtBound {
        const char* name;
        std::string text;
        std::function<void(HWND form)> check;
    };
    const std::string longClass = "T" + std::string(254, 'W');
    const AtBound cases[] = {
        {"class_name_of_255", RootOfClass(longClass),
         [longClass](HWND form) {
             wchar_t cls[300] = {};
             GetClassNameW(form, cls, 300);
             EXPECT_EQ(std::wstring(cls), std::wstring(longClass.begin(), longClass.end()));
         }},
        {"objects_at_the_budget", FormOf(2000),
         [](HWND form) { EXPECT_EQ(DirectChildren(form).size(), 1999u) << "edit boxes with a window"; }},
        {"caption_at_the_bound", StoredWith("Caption = 'Form2'", "Caption = '" + std::string(32767, 'x') + "'"),
         [](HWND form) { EXPECT_EQ(GetWindowTextLengthW(form), 32767); }},
        // As a Windows editor saves it: the UTF-8 byte-order mark, three bytes, before the text.
        {"shipped_with_a_byte_order_mark", "\xEF\xBB\xBF" + ReadFile(Source("window/Unit2.form")),
         [](HWND form) {
             wchar_t title[16] = {};
             GetWindowTextW(form, title, 16);
             EXPECT_EQ(std::wstring(title), L"Form2");
         }},
    };
    for (const AtBound& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        Program lab(kLab, Program::kNoShowCommand,
                    Quoted(WriteFile(std::wstring(c.name, c.name + strlen(c.name)) + L".form", c.text)));
        HWND form = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto found = Windows(lab);
                form = found.empty() ? nullptr : found.front();
                return form != nullptr || !lab.Boxes().empty() || !lab.Running();
            },
            60000));
        ASSERT_NE(form, nullptr) << (lab.Boxes().empty()
                                         ? "no window"
                                         : "a box: " + testing::PrintToString(ReadBox(lab.Boxes().front()).text));
        std::printf("%s: window up after %.1f s\n", c.name,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        Sleep(200);
        EXPECT_TRUE(lab.Boxes().empty()) << "a box beside the window";
        c.check(form);
        PostMessageW(form, WM_CLOSE, 0, 0);
        const auto code = lab.WaitForExit(20000);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 0u);
    }
}

// The lab runs the check box of the class asked for: in target-hidden.form the check box
// is checked and its target enabled but hidden, so TAB from edt1 brings the refusal's box
// with the library's check box, and leaves the focus on the check box with the mended one.
TEST(LabVariants, TheMendedSwitchDecidesWhetherTabBringsTheBox) {
    for (const bool mended : {false, true}) {
        SCOPED_TRACE(mended ? "--mended" : "the library's check box");
        Program lab(kLab, Program::kNoShowCommand,
                    (mended ? L"--mended " : L"") + Quoted(Source("docs/variants/target-hidden.form")));
        HWND form = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto found = lab.TopLevelWindows(nullptr, L"Lab: the target hidden", true);
                form = found.empty() ? nullptr : found.front();
                return form != nullptr;
            },
            20000));
        HWND edt1 = nullptr, ck1 = nullptr;
        for (HWND child : DirectChildren(form)) {
            if (TextOf(child) == L"editbox") edt1 = child;
            if (TextOf(child) == L"checked, target hidden") ck1 = child;
        }
        ASSERT_TRUE(edt1 && ck1) << "edt1 or the check box not found";
        ASSERT_TRUE(lab.WaitForFocus(edt1)) << "the focus did not start in edt1";
        ASSERT_TRUE(MakeForeground(form));
        SendKeyStroke(VK_TAB);
        if (!mended) {
            HWND box = lab.WaitForBox(nullptr, 5000);
            ASSERT_NE(box, nullptr) << "no box after TAB";
            EXPECT_EQ(ReadBox(box).text, L"Cannot focus a disabled or invisible window.");
            PressOk(box);
        } else {
            Sleep(500);
            EXPECT_TRUE(lab.Boxes().empty()) << "a box with the mended check box";
        }
        EXPECT_TRUE(lab.WaitForFocus(ck1)) << "the focus is not on the check box";
        PostMessageW(form, WM_CLOSE, 0, 0);
        const auto code = lab.WaitForExit(10000);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 0u);
    }
}

}  // namespace
}  // namespace tests::lab
