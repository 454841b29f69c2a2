/*
 * Pulls a line and column out of an error message and checks that the line exists in the text.
 */
#include "tests/support/error_place.h"

#include <cwchar>
#include <cwctype>

#include "framework/base/text.h"

namespace tests {

std::optional<std::pair<int, int>> PlaceIn(const std::wstring& message) {
    std::wstring lower = message;
    for (auto& ch : lower) ch = static_cast<wchar_t>(std::towlower(ch));
    for (size_t at = lower.find(L"line "); at != std::wstring::npos; at = lower.find(L"line ", at + 1)) {
        int line = 0, column = 0;
        if (swscanf(lower.c_str() + at, L"line %d, column %d", &line, &column) == 2) return std::pair{line, column};
    }
    return std::nullopt;
}

int LineCount(const std::string& text) {
    // Empty text has one line. "a\r\nb\rc" has three, since a CR before an LF is left for the LF
    // to count.
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    return lines;
}

std::string PlaceProblem(const std::wstring& message, const std::string& text) {
    const auto place = PlaceIn(message);
    if (!place) return "the error names no line and column: " + ff::WideToUtf8(message);
    if (place->first < 1 || place->first > LineCount(text) || place->second < 1)
        return "the error names a place outside the text (" + std::to_string(LineCount(text)) +
               " lines): " + ff::WideToUtf8(message);
    return {};
}

}  // namespace tests
