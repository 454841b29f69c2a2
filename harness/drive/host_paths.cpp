/*
 * Turns the name of a program into a path that Windows calls accept. Bare names go through a
 * folder list shared by the whole process, while paths are only translated, so AddProgramDir must
 * run before the lookups that depend on it.
 */
#include "harness/drive/host_paths.h"

#include <windows.h>

#include <vector>

namespace harness::drive {

namespace {

std::vector<std::wstring>& ProgramDirs() {
    // Built on first use with the own folder in front, so front() always has an element.
    static std::vector<std::wstring> dirs{OwnFolder()};
    return dirs;
}

}  // namespace

std::wstring ToWindowsPath(const std::wstring& path) {
    if (path.empty() || path[0] != L'/') return path;
    // Wine's own export; on Windows there is no such path to translate.
    using DosName = WCHAR*(CDECL*)(LPCSTR);
    auto toDos = reinterpret_cast<DosName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!toDos) return path;
    WCHAR* converted = toDos(Narrow(path).c_str());
    if (!converted) return path;
    std::wstring result = converted;
    // Wine allocates the result on the process heap and leaves freeing it to the caller.
    HeapFree(GetProcessHeap(), 0, converted);
    return result;
}

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring self(path, n);
    return self.substr(0, self.find_last_of(L"\\/"));
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void AddProgramDir(const std::wstring& dir) { ProgramDirs().push_back(ToWindowsPath(dir)); }

std::wstring ProgramPath(const std::wstring& fileNameOrPath) {
    // A colon counts as well, so a drive-relative name such as C:a.exe skips the folder search.
    if (fileNameOrPath.find_first_of(L"\\/:") != std::wstring::npos) return ToWindowsPath(fileNameOrPath);
    for (const auto& dir : ProgramDirs()) {
        std::wstring path = dir + L"\\" + fileNameOrPath;
        if (FileExists(path)) return path;
    }
    return ProgramDirs().front() + L"\\" + fileNameOrPath;
}

}  // namespace harness::drive
