// Every committed regression file read again on a real form, as the mutation run reads
// its inputs: each must give the whole window or a refusal at a line and a column. The
// files are read in a child process, so that one which crashes the reader is named from
// outside and the run still reports.
#pragma once

#include <filesystem>

#include "tests/mutation/progress_mapping.h"

namespace tests {

// The child: reads each file of `folder` in turn, noting its number in `progress`, and
// prints what each gave; kExitFailed when any failed.
int ReplayRegressions(RunProgress& progress, const std::filesystem::path& folder);

// The parent: replays `folder` in a child and names the file that crashed it, if one did.
// The exit code of the whole replay: kExitClean, kExitFailed or kExitNotRun.
int SuperviseReplay(const std::filesystem::path& folder);

}  // namespace tests
