// Where a refused description says reading stopped: every refusal must name a line and a
// column of the text.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tests {

// "line N, column M" in a message (either case), or nothing.
std::optional<std::pair<int, int>> PlaceIn(const std::wstring& message);

// Lines of `text`, counted as the lexer counts them (LF, CR LF or a lone CR end a line).
int LineCount(const std::string& text);

// Empty when `message` names a place inside `text`; else what is wrong with it.
std::string PlaceProblem(const std::wstring& message, const std::string& text);

}  // namespace tests
