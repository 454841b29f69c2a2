/*
 * Starts the running executable again with stdout and stderr on one anonymous pipe, drains it
 * until the write end closes, then collects the exit code.
 */
#include "tests/page_heap/test/child_process.h"

#include <stdexcept>

#include "framework/base/win32_handles.h"

namespace tests::page_heap::test {

ChildResult RunThisExecutable(const std::wstring& arguments) {
    wchar_t path[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, path, MAX_PATH)) throw std::runtime_error("GetModuleFileNameW failed");

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    ff::UniqueKernelHandle reader(readEnd), writer(writeEnd);
    // Both ends were created inheritable; the child needs only the write end, so the read end is
    // withdrawn before it starts.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    // Quotes keep a path with spaces one argument; the string is a mutable local because
    // CreateProcessW may write into this buffer.
    std::wstring commandLine = L"\"" + std::wstring(path) + L"\" " + arguments;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(path, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("CreateProcessW failed, error " + std::to_string(GetLastError()));
    ff::UniqueKernelHandle process(started.hProcess), thread(started.hThread);
    // Only the child holds the write end now, so the pipe ends when the child does.
    writer.reset();

    ChildResult result;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(reader.get(), chunk, sizeof chunk, &got, nullptr) && got) result.output.append(chunk, got);
    // Waiting before reading could hang: a child that filled the pipe would block in its write and
    // never exit.
    WaitForSingleObject(process.get(), INFINITE);
    GetExitCodeProcess(process.get(), &result.exitCode);
    return result;
}

}  // namespace tests::page_heap::test
