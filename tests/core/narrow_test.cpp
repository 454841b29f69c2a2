// Wide text as UTF-8, on the host (32-bit wchar_t) and under Wine (16-bit, surrogate pairs).
#include <gtest/gtest.h>

#include <string>

#include "harness/drive/narrow.h"

namespace {

// The cases sit on the edges of the ranges: U+07FF is the last character in two bytes, U+0800 the
// first in three, U+10FFFF the last in four. EF BF BD is U+FFFD, the replacement character. One
// literal is split before "b" because the hex escape would otherwise take that letter as a digit.
TEST(Narrow, EncodesEachRangeAndReplacesLoneSurrogates) {
    struct Case {
        const char* what;
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {"empty", L"", ""},
        {"ASCII, NUL kept", std::wstring(L"ck1\0x", 5), std::string("ck1\0x", 5)},
        {"two bytes", L"\u00e9\u07ff", "\xC3\xA9\xDF\xBF"},
        {"three bytes", L"\u0800\u20ac\uffff", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
        {"four bytes", L"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        {"a lone high surrogate at the end", std::wstring(1, static_cast<wchar_t>(0xD83D)), "\xEF\xBF\xBD"},
        {"a lone low surrogate", std::wstring{L'a', static_cast<wchar_t>(0xDE00), L'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"a high surrogate before a letter", std::wstring{static_cast<wchar_t>(0xD83D), L'x'}, "\xEF\xBF\xBDx"},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::drive::Narrow(c.wide), c.utf8) << c.what;
}

}  // namespace
