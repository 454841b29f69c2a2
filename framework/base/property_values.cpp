/*
 * Each conversion tests the kind of the stored value first, then its content, and returns a plain
 * C++ value for the property tables' setters to store. A value that does not pass returns nothing:
 * ReadContext::Fail throws, which is why several functions end in it without a return. Words are
 * matched through SameText, so their case does not matter. No state is kept here; the place a
 * failure names is whatever the context entered last.
 */
#include "framework/base/property_values.h"

#include <climits>

#include "core/description/words.h"
#include "framework/base/text.h"

namespace ff {

using description::Value;

int AsInteger(const Value& v, ReadContext& ctx) {
    if (v.kind != Value::Kind::Integer) ctx.Fail(L"expected an integer but found " + DescribeValue(v));
    // Tested before the cast, which could otherwise change the number: 2147483648 fails here,
    // 2147483647 passes.
    if (v.integer < INT_MIN || v.integer > INT_MAX) ctx.Fail(L"integer out of range");
    return static_cast<int>(v.integer);
}

bool AsBoolean(const Value& v, ReadContext& ctx) {
    if (v.kind == Value::Kind::Identifier) {
        if (SameText(v.text, L"True")) return true;
        if (SameText(v.text, L"False")) return false;
    }
    ctx.Fail(L"expected True or False but found " + DescribeValue(v));
}

std::wstring AsString(const Value& v, ReadContext& ctx) {
    if (v.kind != Value::Kind::String) ctx.Fail(L"expected a string but found " + DescribeValue(v));
    // A window's text ends at its first #0: what follows could never be shown.
    if (v.text.find(L'\0') != std::wstring::npos) ctx.Fail(L"a text cannot hold the character #0");
    if (v.text.size() > kMaxTextLength)
        ctx.Fail(L"a text holds at most " + std::to_wstring(kMaxTextLength) + L" characters, this one " +
                 std::to_wstring(v.text.size()));
    return v.text;
}

namespace {
std::wstring JoinNames(const std::vector<const wchar_t*>& names) {
    std::wstring s;
    for (auto* n : names) s += (s.empty() ? L"" : L", ") + std::wstring(n);
    return s;
}
}  // namespace

int AsEnumIndex(const Value& v, ReadContext& ctx, const std::vector<const wchar_t*>& names) {
    // The first match wins, so with names {A, B, C} the identifier b gives 1. Any other kind of
    // value falls through to the failure.
    if (v.kind == Value::Kind::Identifier)
        for (size_t i = 0; i < names.size(); ++i)
            if (SameText(v.text, names[i])) return static_cast<int>(i);
    ctx.Fail(L"expected one of " + JoinNames(names) + L" but found " + DescribeValue(v));
}

unsigned AsSet(const Value& v, ReadContext& ctx, const std::vector<const wchar_t*>& names) {
    if (v.kind != Value::Kind::Set) ctx.Fail(L"expected a set but found " + DescribeValue(v));
    unsigned bits = 0;
    for (const auto& m : v.members) {
        size_t i = 0;
        while (i < names.size() && !SameText(m, names[i])) ++i;
        if (i == names.size())
            ctx.Fail(L"set member " + description::ShortenForMessage(m) + L" is not one of " + JoinNames(names));
        // Members at positions 0 and 2 give 1 | 4 = 5. A repeated member changes nothing and an
        // empty set gives 0. The shift needs a position below the width of unsigned, so `names`
        // may hold at most 32 entries.
        bits |= 1u << i;
    }
    return bits;
}

TColor AsColor(const Value& v, ReadContext& ctx) {
    if (v.kind == Value::Kind::Identifier) {
        // An unknown name drops to the general failure at the end, while a refused number gets its
        // own message.
        if (const std::optional<TColor> color = ColorFromName(v.text)) return *color;
    } else if (v.kind == Value::Kind::Integer) {
        if (const std::optional<TColor> color = ColorFromNumber(v.integer)) return *color;
        ctx.Fail(
            L"a colour number is an RGB value from $000000 to $FFFFFF (a system colour is given by its name), "
            L"but found " +
            DescribeValue(v));
    }
    ctx.Fail(L"expected a colour but found " + DescribeValue(v));
}

}  // namespace ff
