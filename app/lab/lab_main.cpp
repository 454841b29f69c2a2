// ForceFocusLab: opens any window description, builds it with the program's own reader
// and runs it as ForceFocus.exe runs its window, so the check box can be tried in other
// configurations.
//
//   ForceFocusLab.exe [--mended] [FILE]
//
// Without FILE it opens the description shipped in the program. --mended puts the mended
// check box where a description names TJvCheckBox. A description that cannot be read is
// refused in a box, before any window appears, with exit code 1; a wrong command line
// gets its own box and exit code 2.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/lab/description_file.h"
#include "app/lab/lab_form.h"
#include "app/mended/mended_check_box.h"
#include "core/description_parser.h"
#include "core/exceptions.h"
#include "framework/application.h"
#include "framework/class_registry.h"
#include "framework/program.h"

using ff::Application;

namespace {

constexpr wchar_t kCaption[] = L"ForceFocusLab";
constexpr wchar_t kUsage[] =
    L"ForceFocusLab.exe [--mended] [FILE]\n\n"
    L"Opens the window description in FILE (the shipped one without FILE) and runs it.\n"
    L"--mended: the mended check box in place of TJvCheckBox.";

fflab::TLabForm* LabForm = nullptr;
ff::description::Object g_description;
std::wstring g_source;

void ShowRefusal(const std::wstring& text) { MessageBoxW(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONERROR); }

std::wstring CannotRead(const std::wstring& why) { return L"Cannot read the description " + g_source + L":\n\n" + why; }

// The program's own description, as ForceFocus.exe stores it.
std::string ShippedDescription() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, L"TFORM2", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return data ? std::string(data, SizeofResource(module, resource)) : std::string();
}

// The program's steps, as ForceFocus.exe takes them, with the lab's form.
void Steps() {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    fflab::TLabForm::Read(g_description);
    try {
        Application->CreateForm(LabForm);
    } catch (const ff::EReadError& e) {
        // Nothing of the form is left, and it was never shown.
        ShowRefusal(CannotRead(e.Message()));
        ff::FinishProgram(1);
    }
    Application->Run();
}

struct Arguments {
    bool mended = false;
    std::wstring file;  // empty: the shipped description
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
        if (word == L"--mended")
            args.mended = true;
        else if (word.starts_with(L"-") || !args.file.empty())
            args.wrong = true;
        else
            args.file = word;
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
    if (args.file.empty()) {
        g_source = L"shipped in the program";
        text = ShippedDescription();
    } else {
        g_source = L"\"" + args.file + L"\"";
        fflab::DescriptionFile file = fflab::ReadDescriptionFile(args.file);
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
    // The root is the form; the classes the registry knows are its controls.
    if (ff::FindClass(g_description.className)) {
        ShowRefusal(CannotRead(L"the object at the root, " + g_description.name + L", is a " + g_description.className +
                               L", a control; a window description holds a form."));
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
