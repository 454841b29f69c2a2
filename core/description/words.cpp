/*
 * Builds the short phrases for places, quoted text and values that error messages are put together
 * from.
 */
#include "core/description/words.h"

namespace ff::description {

namespace {
constexpr std::size_t kMaxShownLength = 40;
}  // namespace

std::wstring ShortenForMessage(std::wstring_view text) {
    // Exactly 40 characters stay whole; 41 become the first 40 plus "...", 43 in all.
    if (text.size() > kMaxShownLength) return std::wstring(text.substr(0, kMaxShownLength)) + L"...";
    return std::wstring(text);
}

std::wstring TextPlace(int line, int column) {
    return L"line " + std::to_wstring(line) + L", column " + std::to_wstring(column);
}

std::wstring DescribeValue(const Value& v) {
    switch (v.kind) {
    case Value::Kind::Integer: return L"the integer " + std::to_wstring(v.integer);
    case Value::Kind::Identifier: return L"the identifier " + ShortenForMessage(v.text);
    case Value::Kind::String: return L"a string";
    case Value::Kind::Set: return L"a set";
    case Value::Kind::Collection: return L"a collection";
    }
    // Reached only if `kind` holds none of the listed values; a kind added to the enum needs its
    // own case above.
    return L"a value";
}

}  // namespace ff::description
