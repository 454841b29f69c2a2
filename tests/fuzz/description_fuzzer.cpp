// libFuzzer entry for the description reader: any input must either parse or end in an
// EParserError that names a real place in the text, with the place at the start of its
// message. Anything else escaping, or a sanitizer report, is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/description/parser.h"

namespace {

// A place lies in the text when its line exists (a line ends at LF, CR or CR LF, as the
// reader counts them) and its column is at most one past the end of that line; columns
// never count more than one per byte.
bool InText(std::string_view text, int line, int column) {
    if (line < 1 || column < 1) return false;
    int current = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size() && current < line; ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++current;
        start = i + 1;
    }
    if (current != line) return false;
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    return static_cast<std::size_t>(column) <= end - start + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const ff::description::Object root = ff::description::Parse(text);
        if (!InText(text, root.line, root.column)) std::abort();
    } catch (const ff::EParserError& e) {
        if (e.Line() < 1 || e.Column() < 1) std::abort();
        if (!InText(text, e.Line(), e.Column())) std::abort();
        const std::wstring prefix =
            L"Line " + std::to_wstring(e.Line()) + L", column " + std::to_wstring(e.Column()) + L": ";
        if (e.Message().rfind(prefix, 0) != 0) std::abort();
    }
    return 0;
}
