// What reading one description on a real form must give: the whole window, which frees
// cleanly, or a framework failure that names a line and a column and leaves nothing behind.
// Anything else is a failure of the reader.
#pragma once

#include <string>

#include "tests/support/box_watcher.h"
#include "tests/support/window_census.h"

namespace tests {

struct Verdict {
    enum class Outcome { kBuilt, kRefused, kFailed };
    Outcome outcome = Outcome::kFailed;
    std::string failure;  // kFailed: the kind, in the same words each time it is seen
    std::string detail;   // kFailed: the particulars; kRefused: the error message

    bool Failed() const { return outcome == Outcome::kFailed; }
};

class ReaderOracle {
public:
    // Reads the program's own description twice first, so that the system's caches of GDI
    // objects are full before anything is counted.
    ReaderOracle();

    // Reads `text` on a TReaderForm (owned by the application), checks what it gives, frees
    // it. A GDI object count that grows is tried once more: a cache filled by the first
    // read does not grow again, a leak does.
    Verdict Judge(const std::string& text);

private:
    Verdict JudgeOnce(const std::string& text);

    BoxWatcher boxes_;
    Census before_;
};

}  // namespace tests
