// The whole-window oracle (window_oracle.h) on real windows: the program's own description is
// whole as construction returns it and once shown, and the faults where a stored property is
// taken and not honoured are each seen.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "core/description/parser.h"
#include "framework/application/application.h"
#include "tests/support/reader_form.h"
#include "tests/support/test_application.h"
#include "tests/support/window_oracle.h"
#include "window/Unit2.h"

namespace tests {
namespace {

using FormPtr = std::unique_ptr<TReaderForm, void (*)(TReaderForm*)>;

FormPtr Build(const std::string& text) {
    return FormPtr(new TReaderForm(ff::Application, text), [](TReaderForm* f) { ff::Free(f); });
}

// The real description with one piece of text replaced.
std::string Changed(const std::string& find, const std::string& replace) {
    std::string text = StoredDescription();
    const size_t at = text.find(find);
    if (at == std::string::npos) return {};
    return text.replace(at, find.size(), replace);
}

// The mismatches of a window built from `text`, judged against `judgedBy`, as construction
// returns it and then once shown.
struct Judged {
    std::vector<std::string> constructed, shown;
};
Judged BuildAndJudge(const std::string& text, const std::string& judgedBy) {
    const ff::description::Object tree = ff::description::Parse(judgedBy);
    FormPtr form = Build(text);
    Judged j;
    j.constructed = WindowMismatches(tree, form->Handle(), OracleStage::kConstructed);
    form->Show();
    j.shown = WindowMismatches(tree, form->Handle(), OracleStage::kShown);
    return j;
}

TEST(WholeWindow, TheProgramsOwnDescriptionIsWholeBuiltAndShown) {
    const std::string text = StoredDescription();
    const Judged j = BuildAndJudge(text, text);
    EXPECT_TRUE(j.constructed.empty()) << Joined(j.constructed);
    EXPECT_TRUE(j.shown.empty()) << Joined(j.shown);
}

// The program's window as the program makes it (TForm2 from its resource, the main window),
// judged by the call the failure-injection sweep makes.
TEST(WholeWindow, TheProgramsWindowIsWholeAsTheProgramMakesIt) {
    TestApplication::Get().ForgetMainForm();
    ff::Application->CreateForm(Form2);
    ASSERT_NE(Form2, nullptr);
    EXPECT_TRUE(StoredWindowMismatches(Form2->Handle(), OracleStage::kConstructed).empty())
        << Joined(StoredWindowMismatches(Form2->Handle(), OracleStage::kConstructed));
    Form2->Show();
    const std::vector<std::string> shown = StoredWindowMismatches(Form2->Handle(), OracleStage::kShown);
    EXPECT_TRUE(shown.empty()) << Joined(shown);
    ff::Free(Form2);
    Form2 = nullptr;
    TestApplication::Get().ForgetMainForm();
}

// Each row stores one property with a value the framework once took and dropped; the
// window must show it.
TEST(WholeWindow, FormPropertiesThatWereTakenAndDroppedAreHonoured) {
    struct Case {
        const char* name;
        const char* find;
        const char* replace;
    };
    const Case cases[] = {
        {"Visible = True", "  OldCreateOrder = False\n", "  OldCreateOrder = False\n  Visible = True\n"},
        {"Enabled = False", "  OldCreateOrder = False\n", "  OldCreateOrder = False\n  Enabled = False\n"},
        {"Width and Height after the client size", "  Color = clBtnFace\n",
         "  Color = clBtnFace\n  Width = 600\n  Height = 400\n"},
        {"the client size after Width and Height", "  ClientHeight = 290\n",
         "  Width = 600\n  Height = 400\n  ClientHeight = 290\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Changed(c.find, c.replace);
        ASSERT_FALSE(text.empty());
        const Judged j = BuildAndJudge(text, text);
        EXPECT_TRUE(j.constructed.empty()) << Joined(j.constructed);
        EXPECT_TRUE(j.shown.empty()) << Joined(j.shown);
    }
}

}  // namespace
}  // namespace tests
