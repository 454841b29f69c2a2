/*
 * Splices indented property lines into a form description held as text, and turns a string's last
 * position into a line number.
 */
#include "tests/support/description_lines.h"

#include <algorithm>

namespace tests {

std::string WithLines(std::string text, const Lines& lines) {
    const std::string object = lines.object;
    const bool form = object == "Form2";
    const std::string indent = form ? "  " : "    ";
    size_t at;
    if (form) {
        at = text.find("  object ");
    } else {
        const size_t start = text.find("object " + object + ":");
        // Adding 1 steps past the newline, so the block lands just before the object's own end
        // line. If that end is absent, npos + 1 wraps to 0, which the next check also treats as
        // not found.
        at = start == std::string::npos ? start : text.find("\n  end\n", start) + 1;
    }
    if (at == std::string::npos || at == 0) return {};
    std::string block;
    size_t from = 0;
    while (from < lines.text.size()) {
        size_t end = lines.text.find('\n', from);
        if (end == std::string::npos) end = lines.text.size();
        block += indent + lines.text.substr(from, end - from) + "\n";
        from = end + 1;
    }
    return text.insert(at, block);
}

int LastLineOf(const std::string& text, const std::string& needle) {
    const size_t at = text.rfind(needle);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

}  // namespace tests
