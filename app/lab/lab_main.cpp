// ForceFocusLab: opens any window description, builds it with the program's own reader
// and runs it as ForceFocus.exe runs its window, so the check box can be tried in other
// configurations.
//
//   ForceFocusLab.exe [--mended] [FILE]
//
// Without FILE it opens the description shipped in the program. --mended puts the mended
// check box where a description names TJvCheckBox. A description that cannot be read or
// built is refused in a box, before any window appears, with exit code 1, and so is a
// window that fails at its first showing; a wrong command line (an empty FILE among them)
// gets its own box and exit code 2. Each refusal is also written to the standard error
// output, when there is one, for whoever started the lab from a command line.
#include <windows.h>

#include <shellapi.h>

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lab/description_budget.h"
#include "app/lab/description_file.h"
#include "app/lab/lab_form.h"
#include "app/mended/mended_check_box.h"
#include "core/description/parser.h"
#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/application/program.h"

using ff::Application;

namespace {

constexpr wchar_t kCaption[] = L"ForceFocusLab";
constexpr wchar_t kUsage[] =
    L"ForceFocusLab.exe [--mended] [FILE]\n\n"
    L"Opens the window description in FILE (the shipped one without FILE) and runs it.\n"
    L"--mended: the mended check box in place of TJvCheckBox.";

ff::lab::TLabForm* LabForm = nullptr;
ff::description::Object g_description;
std::wstring g_source;

// The refusal on the standard error output, as UTF-8 lines that each start with the
// caption, so a script can tell them from whatever else the output holds.
void WriteRefusal(const std::wstring& text) {
    HANDLE output = GetStdHandle(STD_ERROR_HANDLE);
    if (!output || output == INVALID_HANDLE_VALUE) return;
    const std::wstring prefix = std::wstring(kCaption) + L": ";
    std::wstring line = prefix;
    for (const wchar_t c : text) {
        line += c;
        if (c == L'\n') line += prefix;
    }
    line += L'\n';
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void ShowRefusal(const std::wstring& text) {
    WriteRefusal(text);
    MessageBoxW(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONERROR);
}

std::wstring CannotRead(const std::wstring& why) { return L"Cannot read the description " + g_source + L":\n\n" + why; }
std::wstring CannotShow(const std::wstring& why) {
    return L"Cannot show the window of the description " + g_source + L":\n\n" + why;
}

// The program's own description, as ForceFocus.exe stores it.
std::string ShippedDescription() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, L"TFORM2", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return data ? std::string(data, SizeofResource(module, resource)) : std::string();
}

// What a failure says, whatever it is: the framework's failures carry their own text.
std::wstring FailureText() {
    try {
        throw;
    } catch (const ff::Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return L"Out of memory.";
    } catch (...) {
        return L"A failure of the system.";
    }
}

// The program's steps, as ForceFocus.exe takes them, with the lab's form. A description
// is the user's input: every failure of building its window or of showing it the first
// time is the lab's refusal, in its own box, and never the program's "Application Error".
void Steps() {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    if (const std::optional<std::wstring> refused = ff::lab::RefusalBeforeBuilding(g_description)) {
        ShowRefusal(CannotRead(*refused));
        ff::FinishProgram(1);
    }
    ff::lab::TLabForm::Read(g_description);
    try {
        Application->CreateForm(LabForm);
    } catch (...) {
        // Nothing of the form is left, and it was never shown.
        ShowRefusal(CannotRead(FailureText()));
        ff::FinishProgram(1);
    }
    // The loop reports each failure inside it and goes on: what escapes Run is the first
    // showing of the window, before the loop starts.
    try {
        Application->Run();
    } catch (...) {
        ShowRefusal(CannotShow(FailureText()));
        ff::FinishProgram(1);
    }
}

struct Arguments {
    bool mended = false;
    bool hasFile = false;  // without it, the shipped description
    std::wstring file;
    bool wrong = false;
};

Arguments ReadArguments() {
    Arguments args;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) {
        args.wrong = true;
        return args;
    }
    for (int i = 1; i < count; ++i) {
        const std::wstring_view word = words[i];
        if (word == L"--mended") args.mended = true;
        // An empty word ("") names no file: taken for "no FILE", it would open the shipped
        // description in place of the one the user meant.
        else if (word.starts_with(L"-") || word.empty() || args.hasFile)
            args.wrong = true;
        else {
            args.hasFile = true;
            args.file = word;
        }
    }
    LocalFree(words);
    return args;
}

int Main() {
    const Arguments args = ReadArguments();
    if (args.wrong) {
        ShowRefusal(kUsage);
        return 2;
    }
    std::string text;
    if (!args.hasFile) {
        g_source = L"shipped in the program";
        text = ShippedDescription();
    } else {
        g_source = ff::lab::QuotedPath(args.file);
        ff::lab::DescriptionFile file = ff::lab::ReadDescriptionFile(args.file);
        if (!file.failure.empty()) {
            ShowRefusal(file.failure);
            return 1;
        }
        text = std::move(file.bytes);
    }
    try {
        g_description = ff::description::Parse(text);
    } catch (const ff::EParserError& e) {
        ShowRefusal(CannotRead(e.Message()));
        return 1;
    }
    if (args.mended) ff::RegisterMendedCheckBox();
    ff::RunProgram(&Steps);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Nothing of the lab's own may escape into the system's start-up code.
    try {
        return Main();
    } catch (...) {
        ShowRefusal(L"The description could not be read: out of memory or another failure of the system.");
        return 1;
    }
}
