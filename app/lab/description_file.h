// The lab's own file handling: the bytes of a description file, or why there are none.
#pragma once

#include <cstddef>
#include <string>

namespace ff::lab {

// Larger than any window description by far, and small enough that a file named by
// mistake (a disk image, a video) is refused before it is read into memory.
inline constexpr std::size_t kMaxDescriptionBytes = 16u << 20;

struct DescriptionFile {
    std::string bytes;     // the file's bytes, a UTF-8 byte-order mark left out
    std::wstring failure;  // empty when the file was read; else which file and why
};

// The path as a message names it: quoted, and shortened in the middle when long.
std::wstring QuotedPath(const std::wstring& path);

// Reads the whole file as it is stored: the bytes go to the reader unchanged (it takes
// UTF-8 and refuses an invalid sequence at its line and column). A missing file, a
// folder, a device (NUL, COM1), a file that cannot be opened or read, one over the limit,
// or one stored as UTF-16 gives a failure naming the file and the reason, in the system's
// words where the system gave one.
DescriptionFile ReadDescriptionFile(const std::wstring& path);

}  // namespace ff::lab
