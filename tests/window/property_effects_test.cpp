// Every property a class reads has an effect the whole-window oracle sees, or is marked
// ignored: for each property of each class's table, a description that stores a value other
// than the default builds a window the oracle finds whole, and the same window judged
// against the description without that value shows a mismatch.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/description/parser.h"
#include "framework/application/application.h"
#include "framework/base/properties.h"
#include "framework/base/text.h"
#include "framework/controls/component.h"
#include "framework/controls/form.h"
#include "framework/reader/class_registry.h"
#include "tests/support/description_lines.h"
#include "tests/support/reader_form.h"
#include "tests/support/window_oracle.h"

namespace tests {
namespace {

// Tries one property value at a time against two descriptions that differ only in that value: a
// window is built from the description with the value, then compared with both. The test walks the
// property tables of the form and the registered classes, takes a row for each property through
// CaseFor, and applies it to the object kObjectOfClass gives for the class. A match with the first
// description and a mismatch with the second together show that the value reached the window and
// that the oracle notices it. Both comparisons are made before and after Show, on the same window.
struct EffectCase {
    const wchar_t* className;  // null: any class without a row of its own
    const wchar_t* property;
    // Applied in order, ahead of the value. Being in both descriptions, these lines cannot be the
    // difference the oracle reports: TJvCheckBox.Width has AutoSize = False on both sides, so only
    // the width differs.
    std::vector<Lines> context;  // stored in both descriptions
    // May span several text lines, as the LinkedControls row does with its embedded newlines.
    const char* value;           // the property line stored only in the changed one
};

// The object of the program's description each class is tried on.
const std::map<std::wstring, const char*> kObjectOfClass = {
    {L"TForm", "Form2"}, {L"TEdit", "edt1"}, {L"TStaticText", "txt1"}, {L"TJvCheckBox", "ck1"}};

// The table is built on the first call and never changes afterwards, so the pointers CaseFor
// returns into it stay valid for the rest of the run.
const std::vector<EffectCase>& Cases() {
    static const std::vector<EffectCase> cases = {
        {L"TForm", L"Left", {{"Form2", "Left = 40\nTop = 30"}, {"Form2", "Position = poDesigned"}}, "Left = 60"},
        {nullptr, L"Left", {}, "Left = 40"},
        {L"TForm", L"Top", {{"Form2", "Left = 40\nTop = 30"}, {"Form2", "Position = poDesigned"}}, "Top = 50"},
        {nullptr, L"Top", {}, "Top = 40"},
        {L"TForm", L"Width", {}, "Width = 600"},
        {L"TEdit", L"Width", {}, "Width = 150"},
        {L"TStaticText", L"Width", {}, "Width = 150"},
        {L"TJvCheckBox", L"Width", {{"ck1", "AutoSize = False"}}, "Width = 150"},
        {L"TForm", L"Height", {}, "Height = 400"},
        {L"TEdit", L"Height", {{"edt1", "AutoSize = False"}}, "Height = 30"},
        {L"TStaticText", L"Height", {}, "Height = 30"},
        {L"TJvCheckBox", L"Height", {{"ck1", "AutoSize = False"}}, "Height = 30"},
        {L"TForm", L"Visible", {}, "Visible = True"},
        {nullptr, L"Visible", {}, "Visible = False"},
        {nullptr, L"Enabled", {}, "Enabled = False"},
        // Own font kept while the form's font is scaled to the screen.
        {nullptr, L"ParentFont", {{"Form2", "PixelsPerInch = 120"}}, "ParentFont = False"},
        {nullptr, L"Color", {}, "Color = clRed"},
        // Back to the form's colour after a colour of its own.
        {L"TEdit", L"ParentColor", {{"edt1", "Color = clRed"}}, "ParentColor = True"},
        {L"TStaticText", L"ParentColor", {{"txt1", "Color = clRed"}}, "ParentColor = True"},
        {L"TJvCheckBox", L"ParentColor", {{"ck1", "Color = clRed"}}, "ParentColor = True"},
        {nullptr, L"Font.Name", {}, "Font.Name = 'Courier New'"},
        {nullptr, L"Font.Height", {}, "Font.Height = -15"},
        {nullptr, L"Font.Charset", {}, "Font.Charset = ANSI_CHARSET"},
        {nullptr, L"Font.Color", {}, "Font.Color = clRed"},
        {nullptr, L"Font.Style", {}, "Font.Style = [fsBold, fsItalic]"},
        {L"TStaticText", L"TabOrder", {{"txt1", "TabStop = True"}}, "TabOrder = 0"},
        {L"TEdit", L"TabOrder", {}, "TabOrder = 3"},
        {L"TJvCheckBox", L"TabOrder", {}, "TabOrder = 0"},
        {L"TStaticText", L"TabStop", {}, "TabStop = True"},
        {nullptr, L"TabStop", {}, "TabStop = False"},
        {L"TForm", L"Caption", {}, "Caption = 'Another title'"},
        {nullptr, L"Caption", {}, "Caption = 'another caption'"},
        {L"TForm", L"ClientWidth", {}, "ClientWidth = 400"},
        {L"TForm", L"ClientHeight", {}, "ClientHeight = 200"},
        {L"TForm", L"PixelsPerInch", {}, "PixelsPerInch = 120"},
        {L"TForm", L"TextHeight", {}, "TextHeight = 16"},
        {L"TForm", L"Scaled", {{"Form2", "TextHeight = 16"}}, "Scaled = False"},
        {L"TForm", L"Position", {{"Form2", "Left = 40\nTop = 30"}}, "Position = poDesigned"},
        {L"TForm", L"WindowState", {}, "WindowState = wsMaximized"},
        {L"TForm", L"ActiveControl", {}, "ActiveControl = edt2"},
        {L"TEdit", L"Text", {}, "Text = 'another text'"},
        {L"TEdit", L"AutoSelect", {}, "AutoSelect = False"},
        {L"TEdit", L"AutoSize", {{"edt1", "Height = 30"}}, "AutoSize = False"},
        {L"TEdit", L"ReadOnly", {}, "ReadOnly = True"},
        {L"TEdit", L"MaxLength", {}, "MaxLength = 5"},
        {L"TStaticText", L"AutoSize", {}, "AutoSize = True"},
        {L"TStaticText", L"BorderStyle", {}, "BorderStyle = sbsSingle"},
        {L"TStaticText", L"Alignment", {}, "Alignment = taCenter"},
        {L"TJvCheckBox", L"AutoSize", {}, "AutoSize = False"},
        {L"TJvCheckBox", L"Checked", {}, "Checked = False"},
        {L"TJvCheckBox", L"State", {}, "State = cbGrayed"},
        {L"TJvCheckBox", L"AllowGrayed", {}, "AllowGrayed = True"},
        {L"TJvCheckBox", L"ReadOnly", {}, "ReadOnly = True"},
        {L"TJvCheckBox", L"LinkedControls", {}, "LinkedControls = <\nitem\nControl = edt1\nend>"},
    };
    return cases;
}

// A row naming the class wins over a null row wherever either stands: TabStop of TStaticText gives
// "TabStop = True", while TEdit falls back to the null row, "TabStop = False". A null row serves
// the form too, as with Color. With neither kind of row the result is null.
const EffectCase* CaseFor(const std::wstring& className, const std::wstring& property) {
    const EffectCase* any = nullptr;
    for (const EffectCase& c : Cases()) {
        if (!ff::SameText(c.property, property)) continue;
        if (c.className && ff::SameText(c.className, className)) return &c;
        // Only remembered, not returned, because a row for the class itself may still follow.
        if (!c.className) any = &c;
    }
    return any;
}

// Names and effects are copied out, so the list remains usable after the component whose table was
// read is destroyed.
std::vector<std::pair<std::wstring, ff::Effect>> PropertiesOf(const ff::PropertyTable& table) {
    std::vector<std::pair<std::wstring, ff::Effect>> list;
    table.ForEach([&](const std::wstring& name, ff::Effect effect) { list.emplace_back(name, effect); });
    return list;
}

TEST(WholeWindowEffects, EveryPropertyNotIgnoredHasAnEffectTheOracleSees) {
    // Every registered class and the form, each with its table.
    std::map<std::wstring, std::vector<std::pair<std::wstring, ff::Effect>>> tables;
    // The form's table is read from the class itself, so no form has to be created here.
    tables[L"TForm"] = PropertiesOf(ff::TForm::ClassProperties());
    for (const std::wstring& name : ff::RegisteredClassNames()) {
        // Created only to reach its property table, and destroyed at the end of each pass.
        std::unique_ptr<ff::TComponent> instance((*ff::FindClass(name))(nullptr));
        tables[name] = PropertiesOf(instance->Properties());
    }
    // Keeps the test from passing with little or nothing to judge, for instance when no class has
    // been registered.
    ASSERT_GE(tables.size(), 4u);

    int judged = 0;
    for (const auto& [className, properties] : tables)
        for (const auto& [property, effect] : properties) {
            // Skipped before the lookup, so an ignored property needs no row in Cases().
            if (effect == ff::Effect::kIgnored) continue;
            const std::string where = ff::WideToUtf8(className + L"." + property);
            SCOPED_TRACE(where);
            auto object = kObjectOfClass.find(className);
            // A class without an object ends the whole test, whereas a property without a row is
            // recorded as a failure and the loop goes on. A newly registered class with a property
            // that is not ignored therefore needs an entry in kObjectOfClass.
            ASSERT_NE(object, kObjectOfClass.end()) << "no object of the description has this class";
            const EffectCase* c = CaseFor(className, property);
            if (!c) {
                ADD_FAILURE() << "no case stores a value of " << where;
                continue;
            }
            std::string before = StoredDescription();
            for (const Lines& l : c->context) before = WithLines(before, l);
            // Built on top of the finished context. For TEdit.Height, both texts have AutoSize =
            // False on edt1 and only this one adds Height = 30.
            const std::string after = WithLines(before, {object->second, c->value});
            ASSERT_FALSE(before.empty() || after.empty()) << "the lines have no place in the description";
            const ff::description::Object withValue = ff::description::Parse(after);
            const ff::description::Object without = ff::description::Parse(before);

            // The deleter hands the form to ff::Free instead of using delete, and it also runs
            // when a pass ends early, so each property gets a form of its own.
            std::unique_ptr<TReaderForm, void (*)(TReaderForm*)> form(new TReaderForm(ff::Application, after),
                                                                      [](TReaderForm* f) { ff::Free(f); });
            const HWND wnd = form->Handle();
            const std::vector<std::string> built = WindowMismatches(withValue, wnd, OracleStage::kConstructed);
            // Judges the same window against the description it was not built from, so mismatches
            // are wanted here.
            std::vector<std::string> unseen = WindowMismatches(without, wnd, OracleStage::kConstructed);
            form->Show();
            // The description with the value first: its clicks go round the check box's own
            // cycle and leave it as it was.
            const std::vector<std::string> shown = WindowMismatches(withValue, wnd, OracleStage::kShown);
            const std::vector<std::string> unseenShown = WindowMismatches(without, wnd, OracleStage::kShown);
            // Mismatches of both stages are pooled, so an effect that shows only before or only
            // after Show is enough. The description with the value, in contrast, has to match at
            // both stages.
            unseen.insert(unseen.end(), unseenShown.begin(), unseenShown.end());

            // These checks do not stop the loop, so one run reports every property that fails
            // them.
            EXPECT_TRUE(built.empty()) << "built with " << c->value << ":\n" << Joined(built);
            EXPECT_TRUE(shown.empty()) << "shown with " << c->value << ":\n" << Joined(shown);
            EXPECT_FALSE(unseen.empty()) << "the oracle sees no effect of " << c->value;
            // Counts the properties that went through the comparisons, including those whose
            // checks failed.
            ++judged;
        }
    std::printf("[ figures  ] %d properties judged with a value and without\n", judged);
}

}  // namespace
}  // namespace tests
