// The checks of the reader's mutation run (tests/mutation) can fail: each one is shown a
// window or a message that is wrong in the way it looks for.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "core/description/parser.h"
#include "framework/application/application.h"
#include "tests/mutation/link_oracle.h"
#include "tests/mutation/reader_oracle.h"
#include "tests/support/embedded_descriptions.h"
#include "tests/support/error_place.h"
#include "tests/support/reader_form.h"

namespace tests {
namespace {

// Each case builds a new form from the same text, alters the link items of ck1, and expects
// LinkProblem to report the difference from the tree parsed from that text. The "as read" case
// changes nothing and must give no problem, so a check that always complains fails too.
TEST(ReliabilityReaderOracle, LinkCheckSeesItemsThatDifferFromTheLastStoredList) {
    const std::string text = StoredDescription();
    const ff::description::Object tree = ff::description::Parse(text);
    struct Case {
        const char* name;
        std::function<void(TReaderForm&)> change;
        const char* problem;  // a part of the problem it must report; empty: none
    };
    // The expected messages quote the stored description (one item, options $13, linked to edt2),
    // so a change to that list has to be repeated here.
    const Case cases[] = {
        {"as read", [](TReaderForm&) {}, ""},
        {"other options", [](TReaderForm& f) { f.ck1->LinkedControls().Items(0)->SetOptions(ff::loLinkChecked); },
         "ck1: item 0 has options $01, the last stored list $13"},
        {"no control", [](TReaderForm& f) { f.ck1->LinkedControls().Items(0)->SetControl(nullptr); },
         "ck1: item 0 links nothing, the last stored list edt2"},
        {"another control", [](TReaderForm& f) { f.ck1->LinkedControls().Items(0)->SetControl(f.edt1); },
         "ck1: item 0 links edt1, the last stored list edt2"},
        {"one item more", [](TReaderForm& f) { f.ck1->LinkedControls().Add(); },
         "ck1: 2 link items, the last stored list has 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* form = new TReaderForm(ff::Application, text);
        c.change(*form);
        // The problem is taken as a string while the form still exists, so it can be examined
        // after the form is freed.
        const std::string problem = LinkProblem(*form, tree);
        ff::Free(form);
        // An empty expectation needs its own branch: find("") returns 0 for every string, so the
        // search would accept any problem.
        if (*c.problem)
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        else
            EXPECT_EQ(problem, "");
    }
}

TEST(ReliabilityReaderOracle, RefusalsMustNameAPlaceInsideTheText) {
    const std::string text = "object A: TA\n  X = 1\nend\n";
    EXPECT_EQ(PlaceProblem(L"Line 2, column 3: expected ...", text), "");
    EXPECT_EQ(PlaceProblem(L"Error reading A.X at line 4, column 1: ...", text), "");  // the end of the text
    EXPECT_NE(PlaceProblem(L"Class TA not found", text), "");
    EXPECT_NE(PlaceProblem(L"Error reading A.X at line 5, column 1: ...", text), "");
    // Lines and columns count from 1, so zeros name no place.
    EXPECT_NE(PlaceProblem(L"Error reading A.X at line 0, column 0: ...", text), "");
}

TEST(ReliabilityReaderOracle, JudgesBuiltRefusedAndLeftBehind) {
    ReaderOracle oracle;
    const Verdict built = oracle.Judge(StoredDescription());
    EXPECT_EQ(built.outcome, Verdict::Outcome::kBuilt) << built.failure << ": " << built.detail;

    std::string missing;
    for (const auto& [name, text] : FaultyDescriptions())
        if (name == "missing_reference.form") missing = text;
    // If no description has that name, the text stays empty, and judging it would test some other
    // refusal.
    ASSERT_FALSE(missing.empty());
    const Verdict refused = oracle.Judge(missing);
    EXPECT_EQ(refused.outcome, Verdict::Outcome::kRefused) << refused.failure << ": " << refused.detail;
    EXPECT_NE(refused.detail.find("line 27"), std::string::npos) << refused.detail;

    // A window that outlives the read is seen, whoever left it.
    HWND stray = CreateWindowExW(0, L"STATIC", L"stray", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(stray);
    // The same text was judged kRefused above, so the stray window alone must turn the verdict
    // into kFailed.
    const Verdict left = oracle.Judge(missing);
    DestroyWindow(stray);
    EXPECT_EQ(left.outcome, Verdict::Outcome::kFailed);
    EXPECT_EQ(left.failure, "windows left after a refusal");
}

}  // namespace
}  // namespace tests
