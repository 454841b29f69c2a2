// The two programs measured against each other, each started as its own process and
// watched from outside like any other program (harness::drive).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "harness/drive/driven_program.h"

namespace bench {

struct Contender {
    std::wstring name;  // as printed
    std::wstring path;
};

// The contender's name as printed.
std::string Label(const Contender& contender);
// Starts the contender; null (and a failed measurement) when the system refused.
std::unique_ptr<harness::drive::Program> Start(const Contender& contender);
// Polls the program's GUI thread every millisecond until the focus is in edt1; the
// milliseconds since the process was started, or nothing (timeout, or the process ended).
std::optional<double> WaitForEdt1(const harness::drive::Program& program, DWORD timeoutMs);
// Closes the window as the user would; a failed measurement when the program does not end
// with exit code 0.
bool CloseCleanly(harness::drive::Program& program, const Contender& contender);

}  // namespace bench
