// Runs this test executable again, as a child process with other arguments, and collects
// what it writes and how it ends: the planted faults must crash a process of their own.
#pragma once

#include <windows.h>

#include <string>

namespace tests::page_heap::test {

struct ChildResult {
    DWORD exitCode = 0;
    std::string output;  // stdout and stderr, as one stream
};

// Throws std::runtime_error when the child cannot be started.
ChildResult RunThisExecutable(const std::wstring& arguments);

}  // namespace tests::page_heap::test
