#include "app/lab/description_file.h"

#include <windows.h>

#include <algorithm>

#include "framework/base/win32_handles.h"

namespace ff::lab {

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
    return DescriptionFile{{}, L"Cannot read the file " + QuotedPath(path) + L": " + why};
}

// A name the system takes for a device (NUL, COM1, AUX, CON, \\.\pipe\...) is no file on a
// disk: reading a serial port or a console can wait for ever.
bool NamesADevice(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;  // the opening that follows says why
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    full.resize(length < needed ? length : 0);
    // "\\?\C:\..." is a disk path written to pass the length limit; the type of the opened
    // file decides it.
    return full.starts_with(L"\\\\.\\");
}

// The first units of a description are ASCII ("object", blanks): stored as UTF-16 without
// a byte-order mark, every other byte of them is zero.
bool LooksLikeUtf16(const std::string& bytes) {
    const std::size_t units = std::min<std::size_t>(bytes.size() / 2, 4);
    if (units == 0) return false;
    bool little = true, big = true;
    for (std::size_t i = 0; i < units; ++i) {
        const char first = bytes[2 * i], second = bytes[2 * i + 1];
        little = little && first != 0 && second == 0;
        big = big && first == 0 && second != 0;
    }
    return little || big;
}

}  // namespace

std::wstring QuotedPath(const std::wstring& path) {
    // Past 120 characters the box would grow wider than a screen: the start and the end
    // (the file's own name) are what tell one file from another.
    constexpr std::size_t kShown = 120, kHead = 40;
    if (path.size() <= kShown) return L"\"" + path + L"\"";
    return L"\"" + path.substr(0, kHead) + L"..." + path.substr(path.size() - (kShown - kHead)) + L"\"";
}

DescriptionFile ReadDescriptionFile(const std::wstring& path) {
    if (NamesADevice(path)) return Failed(path, L"it names a device, not a file on a disk.");
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(path, SystemMessage(GetLastError()));
    // Opening a folder fails with "access denied", which would send the user looking for
    // a permission problem.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Failed(path, L"it is a folder, not a file.");

    const ff::UniqueKernelHandle file =
        ff::OwnKernelHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return Failed(path, SystemMessage(GetLastError()));
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return Failed(path, L"it names a device, not a file on a disk.");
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
    // Read as UTF-8, a UTF-16 file fails at its first character with a message that does
    // not say why; saying what the file is tells the user what to do.
    if (read.bytes.compare(0, 2, "\xFF\xFE") == 0 || read.bytes.compare(0, 2, "\xFE\xFF") == 0)
        return Failed(path,
                      L"it is stored as UTF-16 (its byte-order mark says so); a description is read as "
                      L"UTF-8: save it as UTF-8.");
    if (LooksLikeUtf16(read.bytes))
        return Failed(path,
                      L"it looks like UTF-16 (every other byte of its start is zero); a description is "
                      L"read as UTF-8: save it as UTF-8.");
    return read;
}

}  // namespace ff::lab
