// The import table of this executable, where each call of a system function made by the
// program's own code (the framework included: it is a static library) finds the function.
#pragma once

namespace tests::failure_points {

class ImportTable {
public:
    // Puts `replacement` in the slot of the function imported by `name` and returns what
    // was there: the function itself. Null, and nothing changed, when it is not imported.
    static void* Replace(const char* name, void* replacement);
};

}  // namespace tests::failure_points
