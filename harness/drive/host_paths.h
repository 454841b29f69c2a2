// Paths as the programs under test are found: beside the running driver, in folders given
// to it, or as host paths (/work/...) that the build passes and Wine maps to a drive.
#pragma once

#include <string>

#include "harness/drive/narrow.h"

namespace harness::drive {

// A host path (starting with '/') as Windows sees it under Wine; any other path as it is.
std::wstring ToWindowsPath(const std::wstring& path);
// The folder of the running executable.
std::wstring OwnFolder();
bool FileExists(const std::wstring& path);

// Where programs named by file name alone are looked for: the running executable's own
// folder first, then each folder added here, in order.
void AddProgramDir(const std::wstring& dir);
// A bare file name is looked up in those folders (the first folder when none has it);
// a path is returned as Windows sees it.
std::wstring ProgramPath(const std::wstring& fileNameOrPath);

}  // namespace harness::drive
