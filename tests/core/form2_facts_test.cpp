// harness/form2/form2_facts.h writes down what window/Unit2.form stores, for the tests and the
// benchmark that check the window against it; here the two are held to agree.
#include "harness/form2/form2_facts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/description/parser.h"
#include "tests/core/file_text.h"

namespace {

using ff::description::Object;
using ff::description::Property;
using ff::description::Value;

// Parsed anew for each test, so the tests share no tree. A parser error is not caught here and
// fails the test that called.
Object ReadStoredForm2() { return ff::description::Parse(tests::FileText(FF_DESCRIPTION_FILE)); }

// Looks at the object's own properties only, not at those of its children, and takes the first
// with exactly this name. The pointer leads into `object`, so it is valid only while that object
// lives unchanged; null means the property is not stored.
const Value* Find(const Object& object, const std::wstring& name) {
    for (const Property& p : object.properties)
        if (p.name == name) return &p.value;
    return nullptr;
}

// A missing property and one of another kind both give nullopt, which equals no number. A fact of
// 0 therefore cannot agree with a property that is not there.
std::optional<std::int64_t> Integer(const Object& object, const std::wstring& name) {
    const Value* v = Find(object, name);
    if (!v || v->kind != Value::Kind::Integer) return std::nullopt;
    return v->integer;
}

// As with Integer, nullopt keeps a missing text apart from one stored as empty.
std::optional<std::wstring> String(const Object& object, const std::wstring& name) {
    const Value* v = Find(object, name);
    if (!v || v->kind != Value::Kind::String) return std::nullopt;
    return v->text;
}

TEST(Form2Facts, FormAgreesWithTheStoredDescription) {
    const Object form = ReadStoredForm2();
    EXPECT_EQ(form.name, harness::form2::kName);
    EXPECT_EQ(form.className, harness::form2::kClassName);
    EXPECT_EQ(String(form, L"Caption"), harness::form2::kCaption);
    EXPECT_EQ(Integer(form, L"ClientWidth"), harness::form2::kClientWidth);
    EXPECT_EQ(Integer(form, L"ClientHeight"), harness::form2::kClientHeight);
    EXPECT_EQ(Integer(form, L"PixelsPerInch"), harness::form2::kPixelsPerInch);
    EXPECT_EQ(Integer(form, L"TextHeight"), harness::form2::kTextHeight);
}

TEST(Form2Facts, ControlsAgreeWithTheStoredDescriptionInStoredOrder) {
    const Object form = ReadStoredForm2();
    // Has to stop the test when the counts differ, because the loop indexes kControls by the
    // position of the stored child. Comparing by position also makes two swapped controls fail.
    ASSERT_EQ(form.children.size(), std::size(harness::form2::kControls));
    for (std::size_t i = 0; i < form.children.size(); ++i) {
        const Object& stored = form.children[i];
        const harness::form2::ControlFacts& facts = *harness::form2::kControls[i];
        SCOPED_TRACE(testing::Message() << "control #" << i << " " << testing::PrintToString(stored.name));
        EXPECT_EQ(stored.name, facts.name);
        EXPECT_EQ(stored.className, facts.className);
        EXPECT_EQ(Integer(stored, L"Left"), facts.bounds.left);
        EXPECT_EQ(Integer(stored, L"Top"), facts.bounds.top);
        EXPECT_EQ(Integer(stored, L"Width"), facts.bounds.width);
        EXPECT_EQ(Integer(stored, L"Height"), facts.bounds.height);
        EXPECT_EQ(Integer(stored, L"TabOrder"), facts.tabOrder);
    }
}

TEST(Form2Facts, TextsAgreeWithTheStoredDescription) {
    const Object form = ReadStoredForm2();
    // Returns a reference into `form`, or to an empty object when the name is not found. That
    // object is static because the reference outlives the call. The failure is recorded without
    // ending the test, so the remaining texts are still compared.
    auto child = [&](const wchar_t* name) -> const Object& {
        for (const Object& c : form.children)
            if (c.name == name) return c;
        static const Object none;
        ADD_FAILURE() << "no object " << testing::PrintToString(std::wstring(name));
        return none;
    };
    EXPECT_EQ(String(child(harness::form2::kEdt1.name), L"Text"), harness::form2::kEdt1Text);
    EXPECT_EQ(String(child(harness::form2::kEdt2.name), L"Text"), harness::form2::kEdt2Text);
    EXPECT_EQ(String(child(harness::form2::kCk1.name), L"Caption"), harness::form2::kCk1Caption);
    EXPECT_EQ(String(child(harness::form2::kTxt1.name), L"Caption"), harness::form2::kTxt1Caption);
    EXPECT_EQ(String(child(harness::form2::kTxt2.name), L"Caption"), harness::form2::kTxt2Caption);
}

}  // namespace
