#include "tests/page_heap/test/host_mappings.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "framework/base/win32_handles.h"

namespace tests::page_heap::test {
namespace {

bool UnderWineOnLinux() {
    using HostVersion = void(__cdecl*)(const char** sysname, const char** release);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto hostVersion =
        ntdll ? reinterpret_cast<HostVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_host_version")))
              : nullptr;
    if (!hostVersion) return false;
    const char* sysname = nullptr;
    const char* release = nullptr;
    hostVersion(&sysname, &release);
    return sysname && std::strcmp(sysname, "Linux") == 0;
}

// Wine runs Windows code on the host's own threads, so the host's getpid system call
// answers with this process's id there. (/proc/self would not do: the wineserver opens
// files for its clients, so there it names the server.)
// GCC's and clang's inline assembly; MSVC has none for x64, so there the id is unknown (-1).
long LinuxProcessId() {
#if defined(__GNUC__)
    long pid = 39;  // __NR_getpid on x86-64
    asm volatile("syscall" : "+a"(pid) : : "rcx", "r11", "memory");
    return pid;
#else
    return -1;
#endif
}

}  // namespace

long HostMappingCount() {
    if (!UnderWineOnLinux() || LinuxProcessId() < 0) return -1;
    // Without allocating: the bounds test counts the blocks it makes.
    wchar_t path[64];
    std::swprintf(path, sizeof path / sizeof *path, L"\\\\?\\unix\\proc\\%ld\\maps", LinuxProcessId());
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    ff::UniqueKernelHandle maps(file);
    long lines = 0;
    char chunk[16384];
    DWORD got = 0;
    while (ReadFile(maps.get(), chunk, sizeof chunk, &got, nullptr) && got)
        for (DWORD i = 0; i < got; ++i) lines += chunk[i] == '\n';
    return lines;
}

}  // namespace tests::page_heap::test
