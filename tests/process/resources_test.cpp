// The resources of the built ForceFocus.exe, read from the file as the shell and the
// loader read them: the icon group, the version record and the manifest.
#include <gtest/gtest.h>

#include <windows.h>
#include <winver.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/drive/host_paths.h"

namespace tests::process {
namespace {

using namespace harness::drive;

#pragma pack(push, 2)
// The two structs mirror the bytes of an icon group resource: one header, then `count` entries
// back to back. Packing to 2 leaves no padding at the end of an entry. With default alignment the
// DWORD would round the entry up from 14 to 16 bytes, and every entry after the first would be
// read from the wrong place.
struct GroupIconHeader {
    WORD reserved, type, count;
};
struct GroupIconEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    // Resource id of the RT_ICON that holds this image's data; the group itself carries no pixels.
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14);

// Keeps the program file mapped for the length of one test. The views that Resource() returns
// point into that mapping, so they must not be used after TearDown().
class Resources : public testing::Test {
protected:
    void SetUp() override {
        path = ProgramPath(L"ForceFocus.exe");
        // Mapped as data only: no code of the program runs and its imports are not resolved, yet
        // the resource functions accept the handle.
        module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_TRUE(module) << "cannot load the resources of ForceFocus.exe, error " << GetLastError();
    }
    void TearDown() override {
        // GoogleTest calls TearDown() even after a fatal failure in SetUp(), so `module` can still
        // be null here.
        if (module) FreeLibrary(module);
    }

    // Each step runs only if the one before it succeeded, so a resource that is absent or cannot
    // be loaded comes back as an empty view, which callers test for.
    std::string_view Resource(LPCWSTR name, LPCWSTR type) const {
        HRSRC found = FindResourceW(module, name, type);
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (!data) return {};
        return {static_cast<const char*>(data), SizeofResource(module, found)};
    }

    std::wstring path;
    HMODULE module = nullptr;
};

// Width and bits per pixel of one icon image as stored: a PNG stream or a device-independent
// bitmap whose height counts the colour image and the mask.
std::pair<int, int> StoredImageFormat(std::string_view image) {
    // Goes through unsigned char because plain char may be signed: a byte of 0x80 or more would
    // then turn negative and spoil the shifts below.
    auto u8 = [&](size_t i) { return static_cast<unsigned char>(image[i]); };
    // 26 bytes reach just past the last field read: 8 of signature, 8 of chunk length and type,
    // then width at 16, height at 20, depth at 24 and colour type at 25. The numbers are stored
    // high byte first.
    if (image.size() >= 26 && image.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        const int width = (u8(16) << 24) | (u8(17) << 16) | (u8(18) << 8) | u8(19);
        const int height = (u8(20) << 24) | (u8(21) << 16) | (u8(22) << 8) | u8(23);
        const int depth = u8(24), colourType = u8(25);
        // Samples per pixel by PNG colour type: 6 is RGBA, 2 is RGB, 4 is grey with alpha, and the
        // rest have one. Depth 8 with type 6 thus gives 8 * 4 = 32 bits.
        const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
        // An image that is not square reports width -1, which matches no expected entry and so
        // fails the comparison.
        return {width == height ? width : -1, depth * channels};
    }
    if (image.size() < sizeof(BITMAPINFOHEADER)) return {-1, -1};
    BITMAPINFOHEADER header;
    std::memcpy(&header, image.data(), sizeof header);
    // A 48 pixel icon is stored with biHeight 96, so any other ratio means a malformed or
    // non-square image.
    if (header.biSize < sizeof header || header.biHeight != 2 * header.biWidth) return {-1, -1};
    return {header.biWidth, header.biBitCount};
}

TEST_F(Resources, IconGroupHoldsNineImagesAtTheirSizesAndDepths) {
    const std::string_view group = Resource(L"MAINICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    ASSERT_GE(group.size(), sizeof(GroupIconHeader)) << "no icon group MAINICON";
    GroupIconHeader header;
    std::memcpy(&header, group.data(), sizeof header);
    EXPECT_EQ(header.type, 1) << "not an icon group";
    // Nine images give 6 + 9 * 14 = 132 bytes. The check is fatal because the loop below trusts
    // `count` when it reads the entries.
    ASSERT_EQ(group.size(), sizeof header + header.count * sizeof(GroupIconEntry));

    std::vector<std::pair<int, int>> listed, stored;
    for (WORD i = 0; i < header.count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + sizeof header + i * sizeof entry, sizeof entry);
        // The size fields are single bytes, so 256 does not fit and is stored as 0.
        const int width = entry.width ? entry.width : 256, height = entry.height ? entry.height : 256;
        EXPECT_EQ(width, height) << "image " << i;
        listed.emplace_back(width, entry.bitCount);

        const std::string_view image = Resource(MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3) /* RT_ICON */);
        ASSERT_FALSE(image.empty()) << "the group refers to icon " << entry.id << ", which does not exist";
        EXPECT_EQ(image.size(), entry.bytesInRes) << "icon " << entry.id;
        stored.push_back(StoredImageFormat(image));
        // And the system can make an icon of it.
        HICON icon = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<char*>(image.data())),
                                              static_cast<DWORD>(image.size()), TRUE, 0x00030000, width, height, 0);
        EXPECT_TRUE(icon) << "icon " << entry.id << " (" << width << " px, " << entry.bitCount
                          << " bpp) does not decode";
        if (icon) DestroyIcon(icon);
    }
    const std::vector<std::pair<int, int>> expected = {{16, 8},  {24, 8},  {32, 8},  {48, 8},  {16, 32},
                                                       {24, 32}, {32, 32}, {48, 32}, {256, 32}};
    // Takes its argument by value, so the originals keep their order. Sorting makes the order in
    // the group irrelevant, while a missing, extra or doubled image still shows.
    auto sorted = [](std::vector<std::pair<int, int>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(listed), sorted(expected));
    EXPECT_EQ(sorted(stored), sorted(expected)) << "the images themselves differ from what the group says";
}

TEST_F(Resources, VersionRecord) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version record";
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));

    // VerQueryValueW hands out pointers into `data`, so the buffer must outlive `fixed`,
    // `translation` and the string values.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The high word is the major and the low word the minor number: 0x00010000 is 1.0, and the
    // zero LS half completes 1.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes here: one language and code page pair is two WORDs.
    ASSERT_EQ(length, 4u) << "exactly one translation";
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);

    // The block name is the translation pair in hex: 0409 is the language, and 04E4 is code page
    // 1252. For strings `chars` counts characters, and wcsnlen drops the terminator. A missing
    // value yields a marker text that fails the comparison legibly.
    auto string = [&](const wchar_t* name) -> std::wstring {
        wchar_t* value = nullptr;
        UINT chars = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &chars) || !value)
            return L"<missing>";
        return std::wstring(value, wcsnlen(value, chars));
    };
    EXPECT_EQ(string(L"FileVersion"), L"1.0.0.0");
    EXPECT_EQ(string(L"ProductVersion"), L"1.0.0.0");

    // The build stamp: a real local date and time, no later than the file it was built into.
    const std::wstring stamp = string(L"Last Compile");
    SYSTEMTIME built{};
    // Catches anything after the seconds: a trailing character would make swscanf return 7 instead
    // of 6.
    wchar_t rest = 0;
    int year, month, day, hour, minute, second;
    ASSERT_EQ(
        swscanf(stamp.c_str(), L"%4d-%2d-%2d %2d:%2d:%2d%lc", &year, &month, &day, &hour, &minute, &second, &rest), 6)
        << "Last Compile is not a date and time: " << testing::PrintToString(stamp);
    built.wYear = static_cast<WORD>(year);
    built.wMonth = static_cast<WORD>(month);
    built.wDay = static_cast<WORD>(day);
    built.wHour = static_cast<WORD>(hour);
    built.wMinute = static_cast<WORD>(minute);
    built.wSecond = static_cast<WORD>(second);
    FILETIME builtTime{};
    // The conversion rejects impossible dates such as 30 February, but accepts years from 1601,
    // hence the separate lower bound.
    ASSERT_TRUE(year >= 2000 && SystemTimeToFileTime(&built, &builtTime))
        << "Last Compile is no valid date and time: " << testing::PrintToString(stamp);
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes));
    FILETIME written{};
    // File times are kept in UTC while the stamp is local time, so both must be on the same clock
    // before they are compared.
    FileTimeToLocalFileTime(&attributes.ftLastWriteTime, &written);
    auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // FILETIME counts units of 100 ns: 60 s * 10,000,000 = 600,000,000. The comparison allows the
    // stamp to be up to two minutes ahead of the file time.
    const ULONGLONG kMinute = 600000000ULL;
    EXPECT_LE(ticks(builtTime), ticks(written) + 2 * kMinute)
        << "Last Compile " << testing::PrintToString(stamp) << " is later than the program file";
    std::printf("Last Compile: %ls\n", stamp.c_str());
}

// The start tag of the first element `tag` whose text contains `marker`.
std::string_view Element(std::string_view xml, std::string_view tag, std::string_view marker) {
    std::string open(1, '<');
    open.append(tag);
    // A plain text search, not an XML parse. The marker has to lie within the start tag itself,
    // which tells apart several elements of the same name, such as the identity of the program and
    // that of an assembly it depends on. The result is a view into `xml`.
    for (size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
        const size_t end = xml.find('>', at);
        if (end == std::string_view::npos) break;
        const std::string_view element = xml.substr(at, end - at + 1);
        if (element.find(marker) != std::string_view::npos) return element;
    }
    return {};
}

TEST_F(Resources, ManifestAsksForCommonControls6AndNoElevation) {
    // Id 1 is where Windows looks for the manifest of an executable when it creates the process.
    const std::string_view manifest = Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    ASSERT_FALSE(manifest.empty()) << "no manifest resource 1";
    const std::string_view controls =
        Element(manifest, "assemblyIdentity", "name=\"Microsoft.Windows.Common-Controls\"");
    ASSERT_FALSE(controls.empty()) << "the manifest names no common controls assembly";
    EXPECT_NE(controls.find("version=\"6.0.0.0\""), std::string_view::npos) << controls;
    EXPECT_NE(controls.find("type=\"win32\""), std::string_view::npos) << controls;
    EXPECT_NE(manifest.find("<dependentAssembly>"), std::string_view::npos);
    const std::string_view level = Element(manifest, "requestedExecutionLevel", "level=");
    ASSERT_FALSE(level.empty()) << "the manifest requests no execution level";
    // asInvoker starts the program with the rights of whoever launched it, so no elevation prompt
    // appears.
    EXPECT_NE(level.find("level=\"asInvoker\""), std::string_view::npos) << level;
    EXPECT_NE(level.find("uiAccess=\"false\""), std::string_view::npos) << level;
}

}  // namespace
}  // namespace tests::process
