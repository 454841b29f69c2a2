// A window description that is missing or faulty must end the program in the
// "Application Error" box that names the fault, with exit code 1, and never in a crash or
// a half-built window. Each case is a build of the program with another description.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness/drive/driven_program.h"
#include "harness/drive/host_paths.h"
#include "harness/drive/message_box.h"
#include "harness/form2/form2_facts.h"

namespace tests::process {
namespace {

using namespace harness::drive;

struct Fault {
    const char* id;
    const wchar_t* program;
    const wchar_t* exceptionClass;
    const wchar_t* exactMessage;           // the whole message part, when it is fixed
    std::vector<const wchar_t*> mentions;  // otherwise, what the message must name
    int line;                              // the line it must name; 0: none
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.id; }

// Where the changed line of each faulty description lies is measured by the build.
const Fault kFaults[] = {
    {"no_description", L"ForceFocus_noform.exe", L"EResNotFound", L"Resource TForm2 not found.", {}, 0},
    {"truncated",
     L"ForceFocus_truncated.exe",
     L"EParserError",
     nullptr,
     {L"edt2", L"end of input"},
     FF_TRUNCATED_LINES + 1},
    {"unknown_class",
     L"ForceFocus_unknown_class.exe",
     L"EReadError",
     nullptr,
     {L"TFoo", L"edt1"},
     FF_LINE_UNKNOWN_CLASS},
    {"unknown_property",
     L"ForceFocus_unknown_property.exe",
     L"EReadError",
     nullptr,
     {L"edt1", L"Foo", L"TEdit"},
     FF_LINE_UNKNOWN_PROPERTY},
    {"wrong_type_integer",
     L"ForceFocus_wrong_type_integer.exe",
     L"EReadError",
     nullptr,
     {L"edt1", L"Left", L"integer", L"string"},
     FF_LINE_WRONG_TYPE_INTEGER},
    {"wrong_type_string",
     L"ForceFocus_wrong_type_string.exe",
     L"EReadError",
     nullptr,
     {L"ck1", L"Caption", L"string", L"12"},
     FF_LINE_WRONG_TYPE_STRING},
    {"missing_reference",
     L"ForceFocus_missing_reference.exe",
     L"EReadError",
     nullptr,
     {L"edt9", L"Control"},
     FF_LINE_MISSING_REFERENCE},
};

std::wstring Lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// "line 27" as a word: the number must not go on with more digits.
bool NamesLine(const std::wstring& message, int line) {
    const std::wstring lower = Lower(message), needle = L"line " + std::to_wstring(line);
    for (size_t at = lower.find(needle); at != std::wstring::npos; at = lower.find(needle, at + 1)) {
        const size_t end = at + needle.size();
        if (end == lower.size() || !std::iswdigit(lower[end])) return true;
    }
    return false;
}

// The sections of the program file that hold code, as offsets from its load address.
struct Range {
    unsigned long long begin, end;
};
std::vector<Range> CodeSections(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<Range> code;
    if (bytes.size() < sizeof(IMAGE_DOS_HEADER)) return code;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
    if (dos->e_magic != IMAGE_DOS_SIGNATURE ||
        static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64) > bytes.size())
        return code;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.data() + dos->e_lfanew);
    const auto* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (reinterpret_cast<const char*>(section + 1) > bytes.data() + bytes.size()) break;
        if (section->Characteristics & IMAGE_SCN_MEM_EXECUTE)
            code.push_back({section->VirtualAddress, section->VirtualAddress + section->Misc.VirtualSize});
    }
    return code;
}

class Faults : public testing::TestWithParam<Fault> {};

TEST_P(Faults, EndInTheApplicationErrorBoxWithExitCode1) {
    const Fault& fault = GetParam();
    Program program(fault.program);
    HWND box = program.WaitForBox(L"Application Error");
    if (!box) {
        const auto code = program.WaitForExit(0);
        FAIL() << "no \"Application Error\" box; the program "
               << (code ? "ended with exit code 0x" + (std::ostringstream() << std::hex << *code).str()
                        : std::string("still runs"));
    }
    // No window but the box: the description never became a window on the screen.
    EXPECT_TRUE(program.TopLevelWindows(nullptr, harness::form2::kCaption, true).empty());
    EXPECT_TRUE(program.TopLevelWindows(harness::form2::kClassName, nullptr, true).empty());
    EXPECT_EQ(program.TopLevelWindows(nullptr, nullptr, true), std::vector<HWND>{box});

    const Box seen = ReadBox(box);
    std::printf("%s: %s\n", fault.id, testing::PrintToString(seen.text).c_str());
    EXPECT_EQ(seen.owner, nullptr) << "the last-chance box has no owner window";
    EXPECT_EQ(seen.buttonIds, std::vector<int>{IDOK});

    const std::wregex format(L"Exception (\\w+) in module (\\S+) at ([0-9A-F]{16})\\.\r\n([^\r\n]*)\r\n");
    std::wsmatch parts;
    ASSERT_TRUE(std::regex_match(seen.text, parts, format)) << "box text: " << testing::PrintToString(seen.text);
    EXPECT_EQ(parts[1].str(), fault.exceptionClass);
    EXPECT_EQ(parts[2].str(), fault.program);
    const unsigned long long offset = std::stoull(parts[3].str(), nullptr, 16);
    const auto code = CodeSections(ProgramPath(fault.program));
    EXPECT_TRUE(std::any_of(code.begin(), code.end(), [&](Range r) { return offset >= r.begin && offset < r.end; }))
        << "the address " << parts[3].str() << " lies in no code section of the program";

    const std::wstring message = parts[4].str();
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.back(), L'.') << "the message ends with a full stop";
    if (fault.exactMessage) {
        EXPECT_EQ(message, fault.exactMessage);
    }
    for (const wchar_t* word : fault.mentions) {
        EXPECT_NE(message.find(word), std::wstring::npos)
            << "the message does not name " << testing::PrintToString(std::wstring(word)) << ": "
            << testing::PrintToString(message);
    }
    if (fault.line != 0 || !fault.exactMessage) {
        ASSERT_GT(fault.line, 0)
            << "the faulty description no longer matches window/Unit2.form (see the build's warning)";
        EXPECT_TRUE(NamesLine(message, fault.line))
            << "the message does not name line " << fault.line << ": " << testing::PrintToString(message);
    }

    // The box holds the process until it is answered.
    Sleep(200);
    EXPECT_TRUE(program.Running());
    PressOk(box);
    const auto exitCode = program.WaitForExit(10000);
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end after the box";
    EXPECT_EQ(*exitCode, 1u);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, Faults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.id); });

// The silent failure escaping the construction, outside the loop: no box at all, and the
// process still ends with exit code 1, since the start failed (only the report is silent).
TEST(SilentFailure, AnAbortOutsideTheLoopShowsNoBoxAndEndsWithExitCode1) {
    Program program(L"ForceFocus_abort.exe");
    std::vector<std::wstring> seen;
    std::optional<DWORD> exitCode;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(exitCode = program.WaitForExit(50)) && std::chrono::steady_clock::now() < deadline)
        for (HWND box : program.Boxes()) {
            seen.push_back(ReadBox(box).text);
            PressOk(box);
        }
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end";
    EXPECT_TRUE(seen.empty()) << "a box: " << testing::PrintToString(seen[0]);
    EXPECT_EQ(*exitCode, 1u);
}

}  // namespace
}  // namespace tests::process
