/*
 * Checks the rules of ff::rules as functions from values to values, each against a table of inputs
 * and expected results. Rules on text go through ExpectEachText or direct comparisons; MulDiv is
 * tested for its rounding and limits, and ScaleBounds for the edges that this rounding produces.
 * The link rule takes its expectations from a table in tests/support, run through all combinations
 * of checked and enabled. The tests share no state and can run in any order.
 */
#include "core/rules/last_chance_text.h"
#include "core/rules/link_rule.h"
#include "core/rules/report_text.h"
#include "core/rules/scaling.h"
#include "core/rules/title_rule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwctype>
#include <string>
#include <vector>

#include "tests/support/link_rule_table.h"

namespace {

using namespace ff::rules;

// Changes the text in place, the form in which TitleFromModulePath is handed its lowering step.
// The result of towlower depends on the C locale, so the titles tested with it keep to ASCII
// letters.
void Lower(std::wstring& s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
}

// A rule from text to text, case by case: what each given text gives.
struct TextCase {
    std::wstring given, expected;
};
// The named list type lets callers write the cases as bare braces. A failed case does not stop
// those after it, and the trace shows the given text with its control characters escaped, which
// matters for inputs such as "line\r\n".
template <class Rule>
void ExpectEachText(std::initializer_list<TextCase> cases, Rule rule) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.given));
        EXPECT_EQ(rule(c.given), c.expected);
    }
}

// SAMPLE.EXE is what follows the last backslash; cut at its first dot it is SAMPLE, and with all
// but the first character lowered, Sample. The first character is kept as it is, so "my" is not
// capitalised. Dots in directory names do not count, and a name that starts with a dot, or is
// missing, gives an empty title.
TEST(Rules, TitleFromModulePath) {
    ExpectEachText(
        {
            {L"C:\\Tools\\SAMPLE.EXE", L"Sample"},
            {L"D:\\x\\my.tool.exe", L"my"},
            {L"E:\\Demo", L"Demo"},
            {L"C:\\x\\.hidden.exe", L""},
            {L"C:\\dir.with.dots\\FORCEFOCUS", L"Forcefocus"},
            {L"ForceFocus.exe", L"Forcefocus"},
            {L"C:\\x\\", L""},
            {L"", L""},
            {L"C:\\x\\a.B", L"a"},
        },
        [](const std::wstring& path) { return TitleFromModulePath(path, Lower); });
}

// A step that puts brackets around its text, in place of lowering it, shows exactly which part it
// was given: S stays outside. The recorded list also proves that it is called once.
TEST(Rules, TitleLowersOnlyWhatFollowsTheFirstCharacter) {
    std::vector<std::wstring> seen;
    auto record = [&](std::wstring& s) {
        seen.push_back(s);
        s = L"<" + s + L">";
    };
    EXPECT_EQ(TitleFromModulePath(L"C:\\Tools\\SAMPLE.EXE", record), L"S<AMPLE>");
    EXPECT_EQ(seen, std::vector<std::wstring>{L"AMPLE"});
}

// The last character's code decides: above that of the period (0x2E) a full stop is added,
// otherwise the text stays as it is. So "/" (0x2F) is the first to get one and "-" (0x2D) does
// not, "?" (0x3F) becomes "?." while "!" (0x21) is left alone. An empty text has no last character
// and stays empty.
TEST(Rules, ReportTextAddsAFullStopAboveThePeriod) {
    ExpectEachText(
        {
            {L"Cannot focus a disabled or invisible window", L"Cannot focus a disabled or invisible window."},
            {L"Done.", L"Done."},
            {L"Stop!", L"Stop!"},
            {L"(x)", L"(x)"},
            {L"a-", L"a-"},
            {L"a ", L"a "},
            {L"a,", L"a,"},
            {L"a'", L"a'"},
            {L"a\"", L"a\""},
            {L"Why?", L"Why?."},
            {L"a/", L"a/."},
            {L"a1", L"a1."},
            {L"a:", L"a:."},
            {L"caf\u00e9", L"caf\u00e9."},
            {L"", L""},
            {L"a\x01", L"a\x01"},
            {L"line\r\n", L"line\r\n"},
        },
        [](const std::wstring& message) { return ReportText(message); });
}

// The address is written with 16 hexadecimal digits whatever the size of a pointer, and the
// message ends by the same rule as in ReportText: "Why?" becomes "Why?.". An empty message gets no
// full stop but keeps its line end.
TEST(Rules, LastChanceText) {
    EXPECT_EQ(LastChanceText(L"EAccessViolation", L"ForceFocus.exe", 0x401A2B, L"Access violation"),
              L"Exception EAccessViolation in module ForceFocus.exe at 0000000000401A2B.\r\nAccess violation.\r\n");
    EXPECT_EQ(LastChanceText(L"EFoo", L"m.dll", 0xDEADBEEF, L"Already ends."),
              L"Exception EFoo in module m.dll at 00000000DEADBEEF.\r\nAlready ends.\r\n");
    EXPECT_EQ(LastChanceText(L"EFoo", L"m.dll", 0, L""),
              L"Exception EFoo in module m.dll at 0000000000000000.\r\n\r\n");
    EXPECT_EQ(LastChanceText(L"E", L"m", 1, L"Why?"), L"Exception E in module m at 0000000000000001.\r\nWhy?.\r\n");
    // The value needs 64 bits. The cast lets the line compile where uintptr_t has 32, since
    // outside a template the branch is compiled there too.
    if constexpr (sizeof(std::uintptr_t) == 8) {
        EXPECT_EQ(LastChanceText(L"E", L"m", static_cast<std::uintptr_t>(0xFEDCBA9876543210ull), L"x"),
                  L"Exception E in module m at FEDCBA9876543210.\r\nx.\r\n");
    }
}

// Quotients go to the nearest integer, halves away from zero: -11 * 120 / 96 = -13.75 gives -14. A
// zero divisor or a result outside int gives -1, which can also be a true quotient, as for -1 * 1
// / 2. Only the final result has to fit: INT_MIN * INT_MIN is 2^62, and divided by INT_MIN it is
// INT_MIN again, whereas INT_MIN * -1 / 1 is 2^31, one too many.
TEST(Rules, MulDiv) {
    struct Case {
        int a, b, c, result;
    } cases[] = {
        {-11, 120, 96, -14},
        {233, 16, 13, 287},
        {538, 16, 13, 662},
        {290, 16, 13, 357},
        {96, 120, 96, 120},
        {1, 1, 2, 1},    // +0.5
        {-1, 1, 2, -1},  // -0.5
        {3, 1, 2, 2},    // +1.5
        {-3, 1, 2, -2},  // -1.5
        {5, 1, -2, -3},  // -2.5, sign from the divisor
        {-5, 1, -2, 3},  // +2.5
        {1, 1, 3, 0},    // just below a half
        {2, 1, 3, 1},    // just above
        {-2, 1, 3, -1},
        {7, 0, 5, 0},
        {5, 7, 0, -1},  // no divisor
        {0, 0, 0, -1},
        {100000, 100000, 100, 100000000},  // the product needs 64 bits, the result does not
        {INT_MAX, 2, 1, -1},               // result too big
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
        {INT_MIN, 1, -1, -1},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MIN, -INT_MAX + 1},  // -(2^62 - 2^32 + 1) / 2^31, nearest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result);
    }
}

// Widths and heights are not scaled themselves but are the distance between two scaled edges. For
// txt1, left 233 becomes 287 and right 530 becomes 652 (652.3), so the width is 365; scaling 297
// directly would give 366 (365.5) and move the right edge off the grid.
TEST(Rules, ScaleBoundsKeepsFarEdgesOnTheScaledGrid) {
    struct Case {
        const char* control;
        Bounds stored;
        Bounds scaled;
    } cases[] = {
        {"txt1", {233, 8, 297, 137}, {287, 10, 365, 168}}, {"txt2", {8, 168, 522, 97}, {10, 207, 642, 119}},
        {"edt1", {32, 32, 121, 21}, {39, 39, 149, 26}},    {"edt2", {72, 95, 121, 21}, {89, 117, 149, 26}},
        {"ck1", {32, 72, 127, 17}, {39, 89, 157, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const Bounds b = ScaleBounds(c.stored, 16, 13);
        EXPECT_EQ(b.left, c.scaled.left);
        EXPECT_EQ(b.top, c.scaled.top);
        EXPECT_EQ(b.width, c.scaled.width);
        EXPECT_EQ(b.height, c.scaled.height);
        // With equal numerator and denominator the bounds have to come back unchanged, whatever
        // the common value is.
        EXPECT_TRUE(ScaleBounds(c.stored, 96, 96) == c.stored);
        EXPECT_TRUE(ScaleBounds(c.stored, 13, 13) == c.stored);
    }
    // Negative positions take the other side of the rounding, and must not shift either when the
    // ratio is one.
    const Bounds negative{-20, -7, 15, 3};
    EXPECT_TRUE(ScaleBounds(negative, 120, 120) == negative);
}

// The scaling of Form2's stored bounds at the text heights N that Wine's Tahoma gives at
// 120, 144 and 192 dots per inch: the font becomes MulDiv(-11, S, 96) = -14, -17 (-16.5,
// the half away from zero) and -22, in which "0" measures 17, 21 and 27 (measured under
// Wine). Each number is worked out by hand: left = MulDiv(left, N, 13), width =
// MulDiv(right, N, 13) - left, and so on, every quotient rounded to the nearest, e.g. at
// N = 21 edt1's left is 672/13 = 51.7 -> 52 and its right 3213/13 = 247.2 -> 247, width 195.
// (The edit boxes' heights are scaled here too: the window replaces them by their font's.)
TEST(Rules, ScaleBoundsAtTheTextHeightsOfHigherDotsPerInch) {
    // Controls of equal stored size may come out a pixel apart, depending on where they lie. At N
    // = 17 edt1 spans 42 to 69 and is 27 high, while edt2, also stored as 21 high, spans 124 to
    // 152 and is 28 high.
    struct Case {
        int n;
        const char* control;
        Bounds stored;
        Bounds scaled;
    } cases[] = {
        // N = 17 (120 dpi)
        {17, "edt1", {32, 32, 121, 21}, {42, 42, 158, 27}},     // 544/13 = 41.8; 2601/13 = 200.1; 901/13 = 69.3
        {17, "ck1", {32, 72, 127, 17}, {42, 94, 166, 22}},      // 1224/13 = 94.2; 2703/13 = 207.9; 1513/13 = 116.4
        {17, "edt2", {72, 95, 121, 21}, {94, 124, 158, 28}},    // 1615/13 = 124.2; 3281/13 = 252.4; 1972/13 = 151.7
        {17, "txt1", {233, 8, 297, 137}, {305, 10, 388, 180}},  // 3961/13 = 304.7; 136/13 = 10.46; 9010/13 = 693.1
        {17, "txt2", {8, 168, 522, 97}, {10, 220, 683, 127}},   // 2856/13 = 219.7; 4505/13 = 346.54
        // N = 21 (144 dpi)
        {21, "edt1", {32, 32, 121, 21}, {52, 52, 195, 34}},     // 672/13 = 51.7; 3213/13 = 247.2; 1113/13 = 85.6
        {21, "ck1", {32, 72, 127, 17}, {52, 116, 205, 28}},     // 1512/13 = 116.3; 3339/13 = 256.8; 1869/13 = 143.8
        {21, "edt2", {72, 95, 121, 21}, {116, 153, 196, 34}},   // 1995/13 = 153.5; 4053/13 = 311.8; 2436/13 = 187.4
        {21, "txt1", {233, 8, 297, 137}, {376, 13, 480, 221}},  // 4893/13 = 376.4; 168/13 = 12.9; 11130/13 = 856.2
        {21, "txt2", {8, 168, 522, 97}, {13, 271, 843, 157}},   // 3528/13 = 271.4; 5565/13 = 428.1
        // N = 27 (192 dpi)
        {27, "edt1", {32, 32, 121, 21}, {66, 66, 252, 44}},     // 864/13 = 66.46; 4131/13 = 317.8; 1431/13 = 110.1
        {27, "ck1", {32, 72, 127, 17}, {66, 150, 264, 35}},     // 1944/13 = 149.54; 4293/13 = 330.2; 2403/13 = 184.8
        {27, "edt2", {72, 95, 121, 21}, {150, 197, 251, 44}},   // 2565/13 = 197.3; 5211/13 = 400.8; 3132/13 = 240.9
        {27, "txt1", {233, 8, 297, 137}, {484, 17, 617, 284}},  // 6291/13 = 483.9; 216/13 = 16.6; 14310/13 = 1100.8
        {27, "txt2", {8, 168, 522, 97}, {17, 349, 1084, 201}},  // 4536/13 = 348.9; 7155/13 = 550.4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " at N = " << c.n);
        const Bounds b = ScaleBounds(c.stored, c.n, 13);
        EXPECT_EQ(b.left, c.scaled.left);
        EXPECT_EQ(b.top, c.scaled.top);
        EXPECT_EQ(b.width, c.scaled.width);
        EXPECT_EQ(b.height, c.scaled.height);
    }
    // The client area: MulDiv(538, N, 13) x MulDiv(290, N, 13).
    struct Client {
        // The client area starts at zero, so its far edges are its size and MulDiv alone gives the
        // result, with no subtraction.
        int n, width, height;
    } clients[] = {{17, 704, 379}, {21, 869, 468}, {27, 1117, 602}};  // 703.54, 379.23; 869.08, 468.46; 1117.38, 602.31
    for (const Client& c : clients) {
        EXPECT_EQ(MulDiv(538, c.n, 13), c.width) << "N = " << c.n;
        EXPECT_EQ(MulDiv(290, c.n, 13), c.height) << "N = " << c.n;
    }
}

// Each row is tried with all four combinations of checked and enabled, and each combination is
// asked twice, the second time with loForceFocus added to the row's options; both answers must be
// the same.
TEST(Rules, CheckLinkControlEnabled) {
    for (const tests::LinkRuleRow& row : tests::kLinkRuleRows)
        for (const bool checked : {true, false})
            for (const bool enabled : {true, false}) {
                SCOPED_TRACE(testing::Message() << tests::LinkOptionsText(row.options) << ", checked " << checked
                                                << ", enabled " << enabled);
                // LinkRuleExpects takes checked before enabled, CheckLinkControlEnabled takes
                // enabled first. Both are bool, so the compiler does not notice a swap.
                const bool expected = tests::LinkRuleExpects(row, checked, enabled);
                EXPECT_EQ(CheckLinkControlEnabled(enabled, checked, row.options), expected);
                // Focus forcing is about the focus, not the enabled state.
                EXPECT_EQ(CheckLinkControlEnabled(enabled, checked, row.options | loForceFocus), expected);
            }
}

}  // namespace
