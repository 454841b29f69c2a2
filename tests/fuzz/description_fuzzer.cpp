// libFuzzer entry for the description reader: any input must either parse or end in an
// EParserError that names a real place. Anything else escaping, or a sanitizer report, is
// a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "description_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const ff::description::Object root = ff::description::Parse(text);
        if (root.line < 1 || root.column < 1) std::abort();
    } catch (const ff::EParserError& e) {
        if (e.Line() < 1 || e.Column() < 1) std::abort();
        const std::wstring prefix =
            L"Line " + std::to_wstring(e.Line()) + L", column " + std::to_wstring(e.Column()) + L": ";
        if (e.Message().rfind(prefix, 0) != 0) std::abort();
    }
    return 0;
}
