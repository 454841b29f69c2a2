/*
 * Shares one RunProgress record between two processes through a named mapping backed by the page
 * file. The creator makes the section and fills in the starting values; the other process opens it
 * by the same name, and both then work on the same memory.
 */
#include "tests/mutation/progress_mapping.h"

#include <cstdio>

namespace tests {

ProgressMapping::ProgressMapping(const std::wstring& name, bool create) {
    mapping_.reset(
        create ? CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(RunProgress), name.c_str())
               : OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()));
    if (!mapping_) return;
    progress_ =
        static_cast<RunProgress*>(MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(RunProgress)));
    // Only the creator sets these, so opening the mapping never wipes what is already recorded.
    if (progress_ && create) {
        progress_->current = -1;
        progress_->read = 0;
        progress_->built = 0;
        progress_->refused = 0;
        progress_->summarized = 0;
    }
}

ProgressMapping::~ProgressMapping() {
    if (progress_) UnmapViewOfFile(progress_);
}

RunProgress* ProgressMapping::GetSharedWith(const char* child) const {
    if (!progress_) std::printf("[mutation] cannot share memory with %s (error %lu)\n", child, GetLastError());
    return progress_;
}

std::wstring ProgressMapping::NameForThisProcess() {
    return L"Local\\FFReaderMutation." + std::to_wstring(GetCurrentProcessId());
}

}  // namespace tests
