// The program's description with lines of properties added to one of its objects: how the
// window tests store a value the description does not hold.
#pragma once

#include <string>

namespace tests {

// Lines to store on one object of the program's description, after its own.
struct Lines {
    const char* object;  // "Form2", "edt1", ...
    std::string text;    // one or more property lines, without indentation
};

// `text` (the program's description) with `lines` stored after the object's own
// properties; empty when the object is not in it.
std::string WithLines(std::string text, const Lines& lines);

// The 1-based line of `text` on which `needle` last starts; 0 when it is not there.
int LastLineOf(const std::string& text, const std::string& needle);

}  // namespace tests
