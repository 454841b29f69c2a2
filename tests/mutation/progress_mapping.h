// Where a worker process of the mutation run notes which input it is reading, in memory
// shared with the process that started it: when the worker crashes, its parent still
// knows what crashed it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/base/win32_handles.h"

namespace tests {

struct RunProgress {
    volatile std::int64_t current;  // the input (or candidate) being read, -1 before the first
    volatile std::int64_t read;
    volatile std::int64_t built;
    volatile std::int64_t refused;
    volatile std::int64_t summarized;  // the worker printed the summary line
};

class ProgressMapping {
public:
    // Makes a new mapping (`create`) or opens the parent's. Get() is null when that failed.
    ProgressMapping(const std::wstring& name, bool create);
    ~ProgressMapping();
    ProgressMapping(const ProgressMapping&) = delete;
    ProgressMapping& operator=(const ProgressMapping&) = delete;

    RunProgress* Get() const { return progress_; }
    // Get(), saying when it is null that no memory could be shared with `child`.
    RunProgress* GetSharedWith(const char* child) const;

    // A name of this process's own.
    static std::wstring NameForThisProcess();

private:
    ff::UniqueKernelHandle mapping_;
    RunProgress* progress_ = nullptr;
};

}  // namespace tests
