#include "app/lab/description_file.h"

#include <windows.h>

#include "framework/win32_handles.h"

namespace fflab {

namespace {

// The system's own text for an error code, without the line break it ends with.
std::wstring SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) message = L"system error " + std::to_wstring(error);
    return message;
}

DescriptionFile Failed(const std::wstring& path, const std::wstring& why) {
    return DescriptionFile{{}, L"Cannot read the file \"" + path + L"\": " + why};
}

}  // namespace

DescriptionFile ReadDescriptionFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(path, SystemMessage(GetLastError()));
    // Opening a folder fails with "access denied", which would send the user looking for
    // a permission problem.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Failed(path, L"it is a folder, not a file.");

    const ff::UniqueKernelHandle file =
        ff::OwnKernelHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return Failed(path, SystemMessage(GetLastError()));
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return Failed(path, SystemMessage(GetLastError()));
    if (static_cast<unsigned long long>(size.QuadPart) > kMaxDescriptionBytes)
        return Failed(path, L"it holds " + std::to_wstring(size.QuadPart) +
                                L" bytes; a window description holds at most " + std::to_wstring(kMaxDescriptionBytes) +
                                L".");

    DescriptionFile read;
    read.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < read.bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), read.bytes.data() + done, static_cast<DWORD>(read.bytes.size() - done), &got,
                      nullptr))
            return Failed(path, SystemMessage(GetLastError()));
        if (got == 0) break;  // the file shrank while it was read: what is there is the file
        done += got;
    }
    read.bytes.resize(done);
    // Windows editors start a UTF-8 file with a byte-order mark; it is no part of the text.
    if (read.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) read.bytes.erase(0, 3);
    return read;
}

}  // namespace fflab
