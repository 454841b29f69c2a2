// Print(tree) is text that Parse reads back into the same tree: for the real description,
// for every seed of the fuzzer and malformed description the tests keep that parses, and
// for values that only #codes or quote doubling can write.
#include "core/description/printer.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/description/parser.h"
#include "tests/core/file_text.h"

namespace {

using namespace ff::description;
using Kind = Value::Kind;

// The first difference between two trees, places left out; empty when they are the same.
std::string Difference(const std::vector<Property>& a, const std::vector<Property>& b, const std::string& where);

// Integer, text and members are compared whatever the kind, so a field the kind does not use has
// to hold the same value in both trees as well. Items are compared through the overload for
// properties, which calls this one back; that is why it is declared first. The path grows on the
// way down: a property lost from the second item of X, in the first item of Form2's Items, gives
// "Form2.Items[0].X[1]: property count".
std::string Difference(const Value& a, const Value& b, const std::string& where) {
    if (a.kind != b.kind) return where + ": kind";
    if (a.integer != b.integer || a.text != b.text || a.members != b.members) return where + ": value";
    if (a.items.size() != b.items.size()) return where + ": item count";
    // The size check above has to come first: the loop is bounded by a alone and uses the same
    // index in b.
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        std::string d = Difference(a.items[i].properties, b.items[i].properties, where + "[" + std::to_string(i) + "]");
        if (!d.empty()) return d;
    }
    return {};
}

// Properties are matched by position, not looked up by name, so the same properties in another
// order count as a difference.
std::string Difference(const std::vector<Property>& a, const std::vector<Property>& b, const std::string& where) {
    if (a.size() != b.size()) return where + ": property count";
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Each wide character is cut to one char here, which keeps only ASCII readable. That
        // affects the message alone: the names themselves are compared wide on the next line.
        const std::string at = where + "." + std::string(a[i].name.begin(), a[i].name.end());
        if (a[i].name != b[i].name) return at + ": name";
        std::string d = Difference(a[i].value, b[i].value, at);
        if (!d.empty()) return d;
    }
    return {};
}

// Children are compared in order and to any depth, but the path starts afresh at each object's own
// name: a changed Text of an edt2 nested in edt1 is reported as "edt2.Text: value", without its
// parents.
std::string Difference(const Object& a, const Object& b) {
    const std::string where(a.name.begin(), a.name.end());
    if (a.name != b.name || a.className != b.className) return where + ": name or class";
    std::string d = Difference(a.properties, b.properties, where);
    if (!d.empty()) return d;
    if (a.children.size() != b.children.size()) return where + ": child count";
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        d = Difference(a.children[i], b.children[i]);
        if (!d.empty()) return d;
    }
    return {};
}

// The tree is compared first, then the text printed from the tree read back. Difference gives an
// empty string for equal trees, so a failure shows the path of the first difference, followed by
// the whole printed text.
void ExpectRoundTrip(const Object& tree) {
    const std::string text = Print(tree);
    Object again;
    try {
        again = Parse(text);
    } catch (const ff::EParserError& e) {
        const std::wstring& m = e.Message();
        // FAIL returns from this function, which must therefore stay void; without that return the
        // empty tree in `again` would be compared too.
        FAIL() << "the printed text does not parse: " << std::string(m.begin(), m.end()) << "\n" << text;
    }
    EXPECT_EQ(Difference(tree, again), "") << text;
    EXPECT_EQ(Print(again), text) << "printing is not stable";
}

TEST(DescriptionPrinter, TheRealDescriptionAndEveryParsableSeedComeBackTheSame) {
    std::vector<std::filesystem::path> files{FF_DESCRIPTION_FILE};
    for (const char* dir : {FF_FUZZ_CORPUS_DIR, FF_MALFORMED_DESCRIPTIONS_DIR})
        for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    // Counts the files that parse. Rejected ones are skipped without a failure, so if Parse
    // refused everything the loop would check nothing and still pass; the minimum at the end
    // prevents that.
    int parsed = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const std::string text = tests::FileText(file);
        // FileText gives an empty string for a file it cannot read; stopping here keeps such a
        // file from being skipped as a malformed seed.
        ASSERT_FALSE(text.empty());
        Object tree;
        try {
            tree = Parse(text);
        } catch (const ff::EParserError&) {
            continue;  // a seed of the fuzzer that is malformed on purpose
        }
        ++parsed;
        ExpectRoundTrip(tree);
    }
    // The real description, the seed with nested collections and the five faulty variants
    // of the real description.
    EXPECT_GE(parsed, 7);
}

// The tree is built by hand, so the printer meets values that did not come out of the parser. Each
// helper sets the kind and the one field that belongs to it and leaves the rest at their defaults,
// which Difference compares as well.
TEST(DescriptionPrinter, ValuesThatNeedCodesOrEscapesComeBackTheSame) {
    auto property = [](std::wstring name, Value value) {
        Property p;
        p.name = std::move(name);
        p.value = std::move(value);
        return p;
    };
    auto integer = [](std::int64_t v) {
        Value x;
        x.kind = Kind::Integer;
        x.integer = v;
        return x;
    };
    auto identifier = [](std::wstring v) {
        Value x;
        x.kind = Kind::Identifier;
        x.text = std::move(v);
        return x;
    };
    auto string = [](std::wstring v) {
        Value x;
        x.kind = Kind::String;
        x.text = std::move(v);
        return x;
    };
    auto set = [](std::vector<std::wstring> v) {
        Value x;
        x.kind = Kind::Set;
        x.members = std::move(v);
        return x;
    };
    auto collection = [](std::vector<CollectionItem> v) {
        Value x;
        x.kind = Kind::Collection;
        x.items = std::move(v);
        return x;
    };

    CollectionItem inner;
    inner.properties.push_back(property(L"Y", integer(1)));
    CollectionItem outer;
    // A collection inside an item of a collection, with an item without properties at its end.
    // Were that item lost in printing, the result would be "Form2.Items[0].X: item count".
    outer.properties.push_back(property(L"X", collection({inner, CollectionItem{}})));
    outer.properties.push_back(property(L"Control", identifier(L"Form1.Action1")));

    Object root;
    root.name = L"Form2";
    root.className = L"TForm2";
    // Controls is given its length, 6, because a string made from the bare literal would end at
    // the NUL after "a". The apostrophes in Quotes, outer ones included, are part of the value and
    // not delimiters.
    const std::vector<std::pair<const wchar_t*, Value>> values{
        {L"Empty", string(L"")},
        {L"Quotes", string(L"'it''s'")},
        {L"OnlyQuote", string(L"'")},
        {L"Lines", string(L"first\r\nsecond\r\n")},
        {L"LineFeedOnly", string(L"\n")},
        {L"Controls", string(std::wstring(L"a\0b\tc\x7F", 6))},
        {L"Accents", string(L"caf\u00e9 \u20ac")},
        {L"LoneSurrogate", string(std::wstring(1, static_cast<wchar_t>(0xD83D)))},
        {L"Smallest", integer(INT_MIN)},
        {L"Largest", integer(INT_MAX)},
        {L"Font.Style", set({})},
        {L"Options", set({L"loLinkChecked", L"loForceFocus"})},
        {L"LinkedControls", collection({})},
        {L"Items", collection({outer, CollectionItem{}})},
    };
    for (const auto& [name, value] : values) root.properties.push_back(property(name, value));
    // Outside a template both branches are compiled, so each literal has to be valid for either
    // width of wchar_t. The character is one unit of 32 bits or a surrogate pair of 16-bit ones,
    // and the "!" shows whether the text after it survives.
    if constexpr (sizeof(wchar_t) == 4)
        root.properties.push_back(property(L"Astral", string(L"\U0001F600!")));
    else
        root.properties.push_back(property(L"Astral", string(L"\xD83D\xDE00!")));
    Object child;
    child.name = L"edt1";
    child.className = L"TEdit";
    // Copied while child still has no children, so edt2 does not contain another edt2. Since
    // push_back copies, child must also be complete before it goes into root.
    Object grandchild = child;
    grandchild.name = L"edt2";
    child.children.push_back(grandchild);
    root.children.push_back(child);
    root.children.push_back(Object{L"ck1", L"TJvCheckBox", {}, {}, 0, 0});

    ExpectRoundTrip(root);
}

}  // namespace
