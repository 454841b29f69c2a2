/*
 * Checks the description reader from both sides: which tree of objects, properties, values and
 * collection items Parse builds from text, and which place and reason an EParserError carries when
 * the text is refused. Short builder functions write down the expected properties and one helper
 * compares them with the parsed ones, so a test reads much like the description it checks. One
 * test takes the real window description and holds it against the shared Form2 facts; the others
 * use small texts written in place. Several helpers hand out references into a parsed tree, so the
 * tree has to outlive them.
 */
#include "core/description/parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/form2/form2_facts.h"
#include "tests/core/file_text.h"

namespace {

using namespace ff::description;
using ff::EParserError;
using Kind = Value::Kind;

// What one property is expected to hold; only the field for its kind is compared.
struct Expected {
    // The whole dotted name, as in "Font.Charset": the reader keeps such a property flat under one
    // name and builds no nested Font object.
    std::wstring name;
    Kind kind;
    std::int64_t integer = 0;
    // Serves identifiers and strings alike, so only the kind tells the word False from the string
    // 'False'.
    std::wstring text;
    // Compared as a vector, so the order of the set's members and any repeated member count, not
    // just which names occur.
    std::vector<std::wstring> members;
};

// These builders fill Expected by position: name, kind, integer, text, members. Reordering the
// fields of Expected means changing every builder here as well.
Expected Int(std::wstring name, std::int64_t v) { return {std::move(name), Kind::Integer, v, {}, {}}; }
Expected Id(std::wstring name, std::wstring v) { return {std::move(name), Kind::Identifier, 0, std::move(v), {}}; }
Expected Str(std::wstring name, std::wstring v) { return {std::move(name), Kind::String, 0, std::move(v), {}}; }
// An empty list stands for the stored value [], which is still a property of kind Set and not a
// missing one.
Expected Set(std::wstring name, std::vector<std::wstring> v) {
    return {std::move(name), Kind::Set, 0, {}, std::move(v)};
}
// Carries no items: the comparison then confirms only that the property is a collection, and the
// test has to look into value.items itself.
Expected Coll(std::wstring name) { return {std::move(name), Kind::Collection, 0, {}, {}}; }

// Compares by position, so a property that is missing, added or moved fails the test. The ASSERT
// macros need a function that returns void, and when one fails it leaves this helper alone: the
// calling test goes on with its next statement.
void ExpectProperties(const std::vector<Property>& actual, const std::vector<Expected>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Property& p = actual[i];
        const Expected& e = expected[i];
        // Adds the position, counted from 0, to any failure below; with only the two differing
        // values shown, one could not tell which property of a long list is meant.
        SCOPED_TRACE(testing::Message() << "property #" << i);
        EXPECT_EQ(p.name, e.name);
        // Stops here on a wrong kind, because the switch picks the field by the expected kind, and
        // that field says nothing about a value of another kind.
        ASSERT_EQ(p.value.kind, e.kind);
        switch (e.kind) {
        case Kind::Integer: EXPECT_EQ(p.value.integer, e.integer); break;
        case Kind::Identifier:
        case Kind::String: EXPECT_EQ(p.value.text, e.text); break;
        case Kind::Set: EXPECT_EQ(p.value.members, e.members); break;
        case Kind::Collection: break;  // items are checked by the caller
        }
    }
}

// Gives the first property of that exact name, case included, as a reference into `o`, so `o` must
// outlive the result. A missing name throws, which GoogleTest reports as a failure of the running
// test; there is no null result to check for.
const Property& Find(const Object& o, const std::wstring& name) {
    for (const Property& p : o.properties)
        if (p.name == name) return p;
    throw std::runtime_error("no such property");
}

TEST(DescriptionParser, ReadsTheWindowDescription) {
    const std::string text = tests::FileText(FF_DESCRIPTION_FILE);
    // Without this stop an unreadable file would reach Parse as empty text and fail with "empty
    // description", which would look like a fault of the reader.
    ASSERT_FALSE(text.empty()) << "cannot read " << FF_DESCRIPTION_FILE;
    const Object form = Parse(text);

    EXPECT_EQ(form.name, L"Form2");
    EXPECT_EQ(form.className, L"TForm2");
    // Places count from 1 and name the spot where the object's first keyword starts, not its name.
    EXPECT_EQ(form.line, 1);
    EXPECT_EQ(form.column, 1);
    ExpectProperties(
        form.properties,
        {Int(L"Left", 0), Int(L"Top", 0), Str(L"Caption", L"Form2"), Int(L"ClientHeight", 290),
         Int(L"ClientWidth", 538), Id(L"Color", L"clBtnFace"), Id(L"Font.Charset", L"DEFAULT_CHARSET"),
         Id(L"Font.Color", L"clWindowText"), Int(L"Font.Height", -11), Str(L"Font.Name", L"Tahoma"),
         Set(L"Font.Style", {}), Id(L"OldCreateOrder", L"False"), Int(L"PixelsPerInch", 96), Int(L"TextHeight", 13)});

    // Guards the indexing below: children[0] here and children[i + 1] in the loop, which reaches
    // index 4.
    ASSERT_EQ(form.children.size(), 5u);
    const Object& ck1 = form.children[0];
    EXPECT_EQ(ck1.name, L"ck1");
    EXPECT_EQ(ck1.className, L"TJvCheckBox");
    EXPECT_EQ(ck1.line, 16);
    EXPECT_EQ(ck1.column, 3);
    EXPECT_TRUE(ck1.children.empty());
    ExpectProperties(ck1.properties,
                     {Int(L"Left", 32), Int(L"Top", 72), Int(L"Width", 127), Int(L"Height", 17),
                      Str(L"Caption", L"the faulty JVcheckbox"), Id(L"Checked", L"True"), Id(L"State", L"cbChecked"),
                      Int(L"TabOrder", 1), Coll(L"LinkedControls"), Id(L"HotTrackFont.Charset", L"DEFAULT_CHARSET"),
                      Id(L"HotTrackFont.Color", L"clWindowText"), Int(L"HotTrackFont.Height", -11),
                      Str(L"HotTrackFont.Name", L"Tahoma"), Set(L"HotTrackFont.Style", {})});
    // The comparison above saw only that LinkedControls is a collection; its single item is
    // checked from here on.
    const Value& linked = Find(ck1, L"LinkedControls").value;
    ASSERT_EQ(linked.items.size(), 1u);
    const CollectionItem& item = linked.items[0];
    EXPECT_EQ(item.line, 26);
    EXPECT_EQ(item.column, 7);
    ExpectProperties(item.properties,
                     {Id(L"Control", L"edt2"), Set(L"Options", {L"loLinkChecked", L"loLinkEnabled", L"loForceFocus"})});
    EXPECT_EQ(item.properties[1].line, 28);
    // A value has a place of its own, apart from its property's: after eight blanks, "Options = "
    // fills columns 9 to 18, and the opening bracket stands in column 19.
    EXPECT_EQ(item.properties[1].value.column, 19);

    // The other four in stored order, each with its properties as stored.
    struct Child {
        // Refers to the shared constant, which lives as long as the program. Name and class are
        // taken from it, while the numbers below are written out as the file stores them.
        const harness::form2::ControlFacts& facts;
        std::vector<Expected> properties;
    };
    const Child others[] = {
        {harness::form2::kEdt1,
         {Int(L"Left", 32), Int(L"Top", 32), Int(L"Width", 121), Int(L"Height", 21), Int(L"TabOrder", 0),
          Str(L"Text", L"editbox")}},
        {harness::form2::kEdt2,
         {Int(L"Left", 72), Int(L"Top", 95), Int(L"Width", 121), Int(L"Height", 21), Int(L"TabOrder", 2),
          Str(L"Text", L"slave editbox")}},
        {harness::form2::kTxt1,
         {Int(L"Left", 233), Int(L"Top", 8), Int(L"Width", 297), Int(L"Height", 137), Id(L"AutoSize", L"False"),
          Id(L"BorderStyle", L"sbsSunken"), Str(L"Caption", harness::form2::kTxt1Caption), Int(L"TabOrder", 3)}},
        {harness::form2::kTxt2,
         {Int(L"Left", 8), Int(L"Top", 168), Int(L"Width", 522), Int(L"Height", 97), Id(L"AutoSize", L"False"),
          Id(L"BorderStyle", L"sbsSunken"), Str(L"Caption", harness::form2::kTxt2Caption), Int(L"TabOrder", 4)}},
    };
    for (std::size_t i = 0; i < std::size(others); ++i) {
        // Child 0 is ck1, checked above, so others[0], edt1, belongs to children[1]. The order of
        // the table must follow the stored order.
        const Object& child = form.children[i + 1];
        SCOPED_TRACE(testing::PrintToString(child.name));
        EXPECT_EQ(child.name, others[i].facts.name);
        EXPECT_EQ(child.className, others[i].facts.className);
        ExpectProperties(child.properties, others[i].properties);
    }
    // The captions whole: #13#10 pieces joined over '+' and the doubled quotes undone.
    EXPECT_EQ(Find(form.children[3], L"Caption").value.text.size(), 214u);
    // Each line break counts as two characters, CR and LF: the five breaks of txt2 make up 10 of
    // its 156. The literal sizes also catch a caption constant and a stored caption that were
    // shortened alike.
    EXPECT_EQ(Find(form.children[4], L"Caption").value.text.size(), 156u);

    for (const Object& child : form.children) EXPECT_TRUE(child.children.empty()) << child.name;
}

std::string Nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "object O" + std::to_string(i) + ": T\n";
    for (int i = 0; i < levels; ++i) text += "end\n";
    return text;
}

std::string NestedCollections(int levels) {
    std::string text = "object A: TA\n";
    for (int i = 0; i < levels; ++i) text += "X = <item\n";
    for (int i = 0; i < levels; ++i) text += "end>\n";
    return text + "end\n";
}

struct Malformed {
    const char* what;
    // A std::string and not a C string, since some cases contain a NUL byte. Those pass their
    // length explicitly, 17 and 28 bytes, or the text would end at the NUL.
    std::string text;
    int line;
    // Counts characters, not bytes, and a tab as one. In the case with two non-ASCII characters
    // the quote is in column 7 and the characters in 8 and 9, so the line end is column 10;
    // counted in bytes it would be 13.
    int column;
    const wchar_t* message;  // a part of the message after "Line N, column M: "
};

TEST(DescriptionParser, RejectsMalformedTextWithPlaceAndReason) {
    // A number or character code out of range is reported where it starts, its minus, '$' or '#'
    // included: '#999999' at column 13. Missing digits are reported where they should begin, so a
    // lone '#' in column 13 gives column 14. Bad UTF-8 is reported at the first byte of the broken
    // sequence.
    const Malformed cases[] = {
        {"empty", "", 1, 1, L"empty description: expected 'object' but found end of input"},
        {"blank", "  \n\t ", 2, 3, L"empty description"},
        {"no object keyword", "Form2: TForm2\nend", 1, 1, L"expected 'object' but found 'Form2'"},
        {"no name", "object : T\nend", 1, 8, L"expected an object name after 'object' but found ':'"},
        {"no colon", "object Form2 TForm2\nend", 1, 14, L"expected ':' after object name 'Form2' but found 'TForm2'"},
        {"no class", "object Form2:\nend", 2, 1, L"expected a class name after 'Form2:' but found 'end'"},
        {"no equals", "object A: TA\n  Caption Form2\nend", 2, 11,
         L"expected '=' after property name 'Caption' but found 'Form2'"},
        {"dangling dot", "object A: TA\n  Font. = 1\nend", 2, 9,
         L"expected a property name after 'Font.' but found '='"},
        {"no value", "object A: TA\n  Left =\nend", 3, 1, L"expected a value for property 'Left' but found 'end'"},
        {"symbol as value", "object A: TA\n  Left = ]\nend", 2, 10,
         L"expected a value for property 'Left' but found ']'"},
        {"value at end", "object A: TA\n  Left =", 2, 9,
         L"expected a value for property 'Left' but found end of input"},
        {"word after digits", "object A: TA\n  Left = 12ab\nend", 2, 10,
         L"expected a value for property 'Left' but found '12ab'"},
        {"lone minus", "object A: TA\n  Left = -\nend", 2, 10, L"but found '-'"},
        {"empty hex", "object A: TA\n  Left = $\nend", 2, 10, L"but found '$'"},
        {"bad hex", "object A: TA\n  Left = $1G\nend", 2, 10, L"but found '$1G'"},
        {"string for a name", "object 'A': TA\nend", 1, 8,
         L"expected an object name after 'object' but found a string"},
        {"string ends at line end", "object A: TA\n  Caption = 'abc\nend", 2, 17,
         L"unterminated string (opened at line 2, column 13): expected a closing quote but found end of line"},
        {"string ends at CR", "object A: TA\r\n  Caption = 'abc\r\nend", 2, 17, L"but found end of line"},
        {"string ends at input end", "object A: TA\n  Caption = 'abc", 2, 17,
         L"expected a closing quote but found end of input"},
        {"second piece unterminated", "object A: TA\n  Caption = 'a'#13'b", 2, 21, L"unterminated string"},
        {"columns count characters", "object A: TA\n  S = '\xC3\xA9\xE2\x82\xAC\n", 2, 10, L"unterminated string"},
        {"hash alone", "object A: TA\n  Caption = #\nend", 2, 14,
         L"bad character code: expected a decimal number after '#' but found end of line"},
        {"hash letter", "object A: TA\n  Caption = #x\nend", 2, 14,
         L"bad character code: expected a decimal number after '#' but found 'x'"},
        {"hash at input end", "object A: TA\n  Caption = 'a'#", 2, 17, L"after '#' but found end of input"},
        {"code too big", "object A: TA\n  Caption = #999999\nend", 2, 13,
         L"character code '#999999' is out of range: expected a number from 0 to 65535"},
        {"code just too big", "object A: TA\n  Caption = 'a'#65536\nend", 2, 16, L"'#65536' is out of range"},
        {"huge code", "object A: TA\n  Caption = #" + std::string(5000, '9') + "\nend", 2, 13, L"is out of range"},
        {"plus without string", "object A: TA\n  S = 'a' +\nend", 3, 1, L"expected a string after '+' but found 'end'"},
        {"plus then number", "object A: TA\n  S = 'a' + 1\nend", 2, 13, L"expected a string after '+' but found '1'"},
        {"set not closed", "object A: TA\n  S = [a, b\n", 3, 1,
         L"expected ',' or ']' in the set opened at line 2, column 7 but found end of input"},
        {"set missing comma", "object A: TA\n  S = [a b]\nend", 2, 10, L"expected ',' or ']' in the set"},
        {"set with number", "object A: TA\n  S = [a, 1]\nend", 2, 11, L"expected a set member name but found '1'"},
        {"set trailing comma", "object A: TA\n  S = [a,]\nend", 2, 10, L"expected a set member name but found ']'"},
        {"collection not closed", "object A: TA\n  C = <\n    item\n    end\n", 5, 1,
         L"expected 'item' or '>' in the collection opened at line 2, column 7 but found end of input"},
        {"collection with value", "object A: TA\n  C = <1>\nend", 2, 8, L"expected 'item' or '>' in the collection"},
        {"item without end", "object A: TA\n  C = <\n    item\n      X = 1\n  >\nend", 5, 3,
         L"expected a property or the 'end' of the item opened at line 3, column 5 but found '>'"},
        {"item at input end", "object A: TA\n  C = <\n    item\n      X = 1\n", 5, 1,
         L"'end' of the item opened at line 3, column 5 but found end of input"},
        {"object in item", "object A: TA\n  C = <item object B: TB end end>\nend", 2, 13,
         L"expected a property or the 'end' of the item opened at line 2, column 8 but found 'object'"},
        {"object not ended", "object A: TA\n  X = 1\n", 3, 1,
         L"expected a property, 'object' or the 'end' of object 'A' (opened at line 1, column 1) but found end of "
         L"input"},
        {"outer object not ended", "object A: TA\n  object B: TB\n  end\n", 4, 1,
         L"the 'end' of object 'A' (opened at line 1, column 1) but found end of input"},
        {"inner object not ended", "object A: TA\n  object B: TB\n", 3, 1,
         L"the 'end' of object 'B' (opened at line 2, column 3) but found end of input"},
        {"stray symbol in body", "object A: TA\n  = 1\nend", 2, 3,
         L"expected a property, 'object' or the 'end' of object 'A'"},
        {"trailing end", "object A: TA\nend\nend", 3, 1,
         L"expected end of input after the 'end' of object 'A' but found 'end'"},
        {"second root", "object A: TA\nend\nobject B: TB\nend\n", 3, 1,
         L"after the 'end' of object 'A' but found 'object'"},
        {"trailing junk", "object A: TA\nend;", 2, 4, L"after the 'end' of object 'A' but found ';'"},
        {"int32 + 1", "object A: TA\n  X = 2147483648\nend", 2, 7,
         L"integer '2147483648' is out of range: expected a value from -2147483648 to 2147483647"},
        {"int32 min - 1", "object A: TA\n  X = -2147483649\nend", 2, 7, L"integer '-2147483649' is out of range"},
        {"beyond int64", "object A: TA\n  X = 99999999999999999999999\nend", 2, 7, L"is out of range"},
        {"hex beyond int32", "object A: TA\n  X = $80000000\nend", 2, 7, L"integer '$80000000' is out of range"},
        {"long number shown short", "object A: TA\n  X = " + std::string(100, '7') + "\nend", 2, 7,
         L"integer '7777777777777777777777777777777777777777...' is out of range"},
        {"bad UTF-8 in string", "object A: TA\n  S = 'a\xC3(b'\nend", 2, 9,
         L"invalid UTF-8 in string: expected a UTF-8 encoded character but found byte 0xC3"},
        {"overlong UTF-8", "object A: TA\n  S = '\xC0\xAF'\nend", 2, 8, L"found byte 0xC0"},
        {"UTF-8 surrogate", "object A: TA\n  S = '\xED\xA0\x80'\nend", 2, 8, L"found byte 0xED"},
        {"UTF-8 above U+10FFFF", "object A: TA\n  S = '\xF4\x90\x80\x80'\nend", 2, 8, L"found byte 0xF4"},
        {"UTF-8 cut at input end", "object A: TA\n  S = '\xE2\x82", 2, 8, L"found byte 0xE2"},
        {"stray continuation byte", "object A: TA\n  S = '\x80'\nend", 2, 8, L"found byte 0x80"},
        {"bad UTF-8 outside string", "object A: TA\n  \xFF = 1\nend", 2, 3,
         L"expected a property, 'object' or the 'end' of object 'A' (opened at line 1, column 1) but found invalid "
         L"UTF-8 byte 0xFF"},
        {"non-ASCII name", "object A: TA\n  \xC3\xA9 = 1\nend", 2, 3, L"but found character U+00E9"},
        {"NUL in body", std::string("object A: TA\n\0end", 17), 2, 1, L"but found a NUL byte"},
        {"NUL in string", std::string("object A: TA\n  S = 'a\0b'\nend", 28), 2, 9,
         L"expected a closing quote but found a NUL byte"},
        {"control character", "object A: TA\n  X = \x01\nend", 2, 7, L"but found control character U+0001"},
        {"CR LF lines", "object A: TA\r\n  X 1\r\nend", 2, 5, L"expected '=' after property name 'X' but found '1'"},
        {"objects nested 65 deep", Nested(65), 65, 1, L"nesting too deep: expected at most 64 levels"},
        {"collections nested deep", NestedCollections(64), 65, 6, L"nesting too deep"},
        {"hostile nesting", NestedCollections(100000), 65, 6, L"nesting too deep"},
    };
    // The checks inside are not fatal, so one wrong case does not hide the results of those after
    // it. Only EParserError is caught: any other exception ends the whole test as a failure.
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Parse(c.text);
            // Records the failure without throwing or returning, so the handler below is skipped
            // and the loop goes on with the next case.
            ADD_FAILURE() << "accepted";
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Column(), c.column);
            // Built from the expected numbers, so the place written in the message is checked as
            // well as the one given by Line() and Column().
            const std::wstring prefix =
                L"Line " + std::to_wstring(c.line) + L", column " + std::to_wstring(c.column) + L": ";
            const std::wstring& message = e.Message();
            // rfind with position 0 can match only at the very start, which makes it a test for
            // the prefix; the reason may stand anywhere in the message.
            EXPECT_TRUE(message.rfind(prefix, 0) == 0 && message.find(c.message) != std::wstring::npos)
                << "message was: " << testing::PrintToString(message);
        }
    }
}

TEST(DescriptionParser, MessageNamesPlaceExpectationAndFinding) {
    try {
        Parse("object Form2: TForm2\n  Left = 0\n  Caption Form2\nend\n");
        FAIL() << "accepted";
    } catch (const EParserError& e) {
        // The one message compared whole, so the wording around the parts is fixed too. Two
        // blanks, "Caption" and a blank fill columns 1 to 10, which puts Form2 in column 11.
        EXPECT_EQ(e.Message(), L"Line 3, column 11: expected '=' after property name 'Caption' but found 'Form2'");
        EXPECT_STREQ(e.ClassName(), L"EParserError");
    }
}

Object ParseOne(const std::string& body) { return Parse("object A: TA\n" + body + "\nend\n"); }

// Returns a reference into `o`; with a temporary object it is good only until the end of the full
// expression. The count is an EXPECT because ASSERT cannot be used in a function that returns a
// value, and at(0) throws if there is no property at all.
const Value& OnlyValue(const Object& o) {
    EXPECT_EQ(o.properties.size(), 1u);
    return o.properties.at(0).value;
}

TEST(DescriptionParser, DecodesStrings) {
    struct Case {
        // The C++ compiler resolves the backslash escapes, so the reader gets a real tab, line
        // break or UTF-8 byte. The description's own notation is the doubled quote, where ''''
        // means one quote, and the decimal #code, where leading zeros change nothing: #0067 is C.
        const char* source;
        std::wstring expected;
    } cases[] = {
        {"S = ''", L""},
        {"S = 'it''s'", L"it's"},
        {"S = ''''", L"'"},
        {"S = #39'quoted'#39", L"'quoted'"},
        {"S = 'a'#13#10'b'", L"a\r\nb"},
        {"S = #65#066#0067", L"ABC"},
        {"S = 'ab'#13#10 +\n    'cd' +\r\n'ef'", L"ab\r\ncdef"},
        {"S =\n  'long' +\n  ' text'", L"long text"},
        {"S = 'tab\there'", L"tab\there"},
        {"S = 'caf\xC3\xA9 \xE2\x82\xAC'", L"caf\u00e9 \u20ac"},
        {"S = #233#8364", L"\u00e9\u20ac"},
        {"S = #65535", std::wstring(1, static_cast<wchar_t>(0xFFFF))},
        {"S = 'a'#0'b'", std::wstring(L"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Kept in a variable because `v` refers into it.
        const Object o = ParseOne(c.source);
        const Value& v = OnlyValue(o);
        EXPECT_EQ(v.kind, Kind::String);
        EXPECT_EQ(v.text, c.expected);
    }
}

TEST(DescriptionParser, CharactersBeyondTheBasicPlane) {
    // One emoji written as UTF-8, as two #codes and as a pair split over a '+'.
    const char* sources[] = {"S = '\xF0\x9F\x98\x80'", "S = #55357#56832", "S = #55357 +\n #56832"};
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        // Copies the text while the temporary object still exists; keeping the reference from
        // OnlyValue instead would leave it dangling after this line.
        const std::wstring text = OnlyValue(ParseOne(source)).text;
        // The codes 55357 and 56832 are the surrogates D83D and DE00, which together mean U+1F600.
        // Where wchar_t has two bytes, as on Windows, the pair stays two elements; where it is
        // wider, the halves must be merged into one, even when a '+' stands between them.
        if constexpr (sizeof(wchar_t) == 2) {
            EXPECT_EQ(text, std::wstring({static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)}));
        } else {
            EXPECT_EQ(text, std::wstring(1, static_cast<wchar_t>(0x1F600)));
        }
    }
}

TEST(DescriptionParser, ReadsNumbersSetsAndCollections) {
    // Holds both ends of the 32-bit range, hexadecimal in either letter case ($1F is 31), blanks
    // around set members, and an item written on a single line inside another item.
    const Object o = ParseOne(
        "  A = -11\n"
        "  B = -2147483648\n"
        "  C = 2147483647\n"
        "  D = $1F\n"
        "  E = $7fffffff\n"
        "  F = []\n"
        "  G = [ one ,two,three ]\n"
        "  H = <>\n"
        "  I = <\n"
        "    item\n"
        "    end\n"
        "    item\n"
        "      X = 1\n"
        "      Y.Z = [a]\n"
        "      N = <item K = 'k' end>\n"
        "    end>\n"
        "  Action = Form1.Action1");
    ExpectProperties(o.properties, {Int(L"A", -11), Int(L"B", -2147483648LL), Int(L"C", 2147483647), Int(L"D", 31),
                                    Int(L"E", 2147483647), Set(L"F", {}), Set(L"G", {L"one", L"two", L"three"}),
                                    Coll(L"H"), Coll(L"I"), Id(L"Action", L"Form1.Action1")});
    // Index 7 is H, written as <>: a collection without items is accepted. Index 8 below is I.
    EXPECT_TRUE(o.properties[7].value.items.empty());
    const auto& items = o.properties[8].value.items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].properties.empty());
    EXPECT_EQ(items[1].line, 13);
    EXPECT_EQ(items[1].column, 5);
    ExpectProperties(items[1].properties, {Int(L"X", 1), Set(L"Y.Z", {L"a"}), Coll(L"N")});
    ASSERT_EQ(items[1].properties[2].value.items.size(), 1u);
    ExpectProperties(items[1].properties[2].value.items[0].properties, {Str(L"K", L"k")});
}

TEST(DescriptionParser, KeepsPropertiesAndChildrenInStoredOrder) {
    const Object o = Parse(
        "OBJECT Root: TRoot\n"
        "  P1 = 1\n"
        "  object First: TOne\n"
        "  End\n"
        "  P2 = 2\n"
        "  object Second: TTwo\n"
        "    object Inner: TThree Q = 3 end\n"
        "  end\n"
        "  P3 = 3\n"
        "end");
    // Properties written after a child still belong to the object around it, so P2 and P3 join P1.
    // They and the children are kept in separate lists, each in stored order. The text also shows
    // that keywords may be written in any letter case: OBJECT, End.
    ExpectProperties(o.properties, {Int(L"P1", 1), Int(L"P2", 2), Int(L"P3", 3)});
    ASSERT_EQ(o.children.size(), 2u);
    EXPECT_EQ(o.children[0].name, L"First");
    EXPECT_EQ(o.children[0].className, L"TOne");
    EXPECT_EQ(o.children[1].name, L"Second");
    ASSERT_EQ(o.children[1].children.size(), 1u);
    const Object& inner = o.children[1].children[0];
    EXPECT_EQ(inner.className, L"TThree");
    EXPECT_EQ(inner.line, 7);
    EXPECT_EQ(inner.column, 5);
    ExpectProperties(inner.properties, {Int(L"Q", 3)});
}

TEST(DescriptionParser, AcceptsNestingUpToTheLimit) {
    Object o = Parse(Nested(64));
    int depth = 1;
    // Follows the first child down from the root, which counts as 1; 63 steps lead to the
    // innermost object, the one without children.
    for (const Object* p = &o; !p->children.empty(); p = &p->children[0]) ++depth;
    EXPECT_EQ(depth, 64);

    // Root plus 63 item levels is the deepest collection nesting the reader takes.
    EXPECT_NO_THROW(Parse(NestedCollections(63)));
}

}  // namespace
