// The two programs measured against each other, each started as its own process and
// watched from outside like any other program (ffdrive).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "driven_program.h"

namespace bench {

struct Contender {
    std::wstring name;  // as printed
    std::wstring path;
};

// The contender's name as printed.
std::string Label(const Contender& contender);
// Starts the contender; null (and a failed measurement) when the system refused.
std::unique_ptr<ffdrive::Program> Start(const Contender& contender);
// Polls the program's GUI thread every millisecond until the focus is in edt1; the
// milliseconds since the process was started, or nothing (timeout, or the process ended).
std::optional<double> WaitForEdt1(const ffdrive::Program& program, DWORD timeoutMs);
// Closes the window as the user would; a failed measurement when the program does not end
// with exit code 0.
bool CloseCleanly(ffdrive::Program& program, const Contender& contender);

}  // namespace bench
