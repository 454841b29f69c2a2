// Size: the two programs' files as built.
#include <windows.h>

#include <cstdio>
#include <optional>

#include "bench/contender.h"
#include "bench/failures.h"
#include "bench/figures.h"
#include "bench/options.h"
#include "bench/report.h"
#include "harness/drive/host_paths.h"

namespace bench {

namespace {

std::optional<unsigned long long> FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The release program as shipped (linked stripped, sections nobody refers to dropped): at
// most 450 KB, a third of what it was with its symbols and unused code.
constexpr unsigned long long kProgramSizeGoal = 450 * 1000;

}  // namespace

void Sizes(const Options& o) {
    Heading("Size of the programs");
    for (const Contender* p : {&o.ours, &o.base}) {
        const auto size = FileSize(p->path);
        if (!size || *size == 0) {
            Fail((size ? "an empty file " : "no file ") + harness::drive::Narrow(p->path));
            continue;
        }
        std::printf("  %-16s %9llu bytes (%.0f KiB)", Label(*p).c_str(), *size, static_cast<double>(*size) / 1024);
        if (p == &o.ours)
            std::printf("   goal <= %llu bytes: %s", kProgramSizeGoal, *size <= kProgramSizeGoal ? "met" : "MISSED");
        std::printf("\n");
    }
}

}  // namespace bench
