// Where the focus starts and where TAB takes it on windows read from descriptions that
// store their tab order or their active control only in part, judged from outside: each
// control shows its own name as its text, so the window that holds the system focus says
// which control has it. The whole-window oracle must agree with each case.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/description/parser.h"
#include "core/exceptions.h"
#include "framework/application/application.h"
#include "harness/drive/narrow.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"
#include "tests/support/reader_form.h"
#include "tests/support/window_oracle.h"

namespace tests {
namespace {

using FormPtr = std::unique_ptr<TReaderForm, void (*)(TReaderForm*)>;

// One edit box of the description: its name (also its text) and its own property lines.
struct EditRow {
    const char* name;
    const char* lines;
};

// A form holding the edit boxes side by side, in this creation order, then `tail` (more
// objects) inside the form.
std::string Description(const std::string& formLines, const std::vector<EditRow>& edits, const std::string& tail = "") {
    std::ostringstream text;
    text << "object Form2: TForm2\n  Caption = 'Form2'\n  ClientHeight = 120\n  ClientWidth = 440\n" << formLines;
    int left = 8;
    for (const EditRow& e : edits) {
        text << "  object " << e.name << ": TEdit\n    Left = " << left << "\n    Top = 8\n    Text = '" << e.name
             << "'\n"
             << e.lines << "  end\n";
        left += 130;
    }
    text << tail << "end\n";
    return text.str();
}

// What the window holding the system focus shows, or "nothing".
std::string FocusShows() {
    HWND focus = GetFocus();
    if (!focus) return "nothing";
    wchar_t text[64] = {};
    GetWindowTextW(focus, text, 64);
    return harness::drive::Narrow(text);
}

struct Shown {
    FormPtr form;
    std::string firstFocus;
};

// Builds the window, shows it and waits for its first activation.
Shown BuildAndShow(const std::string& text) {
    Shown s{FormPtr(new TReaderForm(ff::Application, text), [](TReaderForm* f) { ff::Free(f); }), {}};
    s.form->Show();
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == s.form->Handle(); })) << "the window was not activated";
    SettleInput();
    s.firstFocus = FocusShows();
    return s;
}

// The first focus, then where each TAB puts it.
std::string FocusWalk(Shown& s, int tabs) {
    std::string walk = s.firstFocus;
    for (int i = 0; i < tabs; ++i) {
        EXPECT_TRUE(SendKey(VK_TAB));
        walk += ' ';
        walk += FocusShows();
    }
    return walk;
}

void ExpectTheOracleAgrees(const std::string& text, Shown& s) {
    const std::vector<std::string> mismatches =
        WindowMismatches(ff::description::Parse(text), s.form->Handle(), OracleStage::kShown);
    EXPECT_TRUE(mismatches.empty()) << Joined(mismatches);
}

// A stored TabOrder is a position among the siblings: the ones that store none fill the
// positions left over in creation order, and never tie with a stored one.
TEST(FocusRulesTabOrder, StoredPositionsHoldAndTheRestFillTheGapsInCreationOrder) {
    struct Case {
        const char* name;
        std::vector<EditRow> edits;
        const char* walk;
    };
    const Case cases[] = {
        {"none stored: creation order", {{"edtA", ""}, {"edtB", ""}, {"edtC", ""}}, "edtA edtB edtC edtA"},
        {"the middle one stores 0",
         {{"edtA", ""}, {"edtB", "    TabOrder = 0\n"}, {"edtC", ""}},
         "edtB edtA edtC edtB"},
        {"the first one stores 2", {{"edtA", "    TabOrder = 2\n"}, {"edtB", ""}, {"edtC", ""}}, "edtB edtC edtA edtB"},
        {"the last one stores 1", {{"edtA", ""}, {"edtB", ""}, {"edtC", "    TabOrder = 1\n"}}, "edtA edtC edtB edtA"},
        {"a position past the end stands last",
         {{"edtA", "    TabOrder = 7\n"}, {"edtB", ""}, {"edtC", ""}},
         "edtB edtC edtA edtB"},
        {"a position asked twice goes to the one created first",
         {{"edtA", ""}, {"edtB", "    TabOrder = 1\n"}, {"edtC", "    TabOrder = 1\n"}},
         "edtA edtB edtC edtA"},
        {"all stored, reversed",
         {{"edtA", "    TabOrder = 2\n"}, {"edtB", "    TabOrder = 1\n"}, {"edtC", "    TabOrder = 0\n"}},
         "edtC edtB edtA edtC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Description("", c.edits);
        Shown s = BuildAndShow(text);
        EXPECT_EQ(FocusWalk(s, 3), c.walk);
        ExpectTheOracleAgrees(text, s);
    }
}

// The stored active control gets the first focus only if, the description loaded (every
// reference resolved, every link evaluated), it can take the focus; otherwise the first
// tab stop that can does. A window disabled by a link keeps the focus itself, as the
// system refuses it to every window under a disabled top-level one.
TEST(FocusRulesFirstFocus, AStoredActiveControlThatCannotTakeTheFocusIsPassedBy) {
    const std::string clearedLinkTo =
        "  object ck1: TJvCheckBox\n    Left = 8\n    Top = 48\n    Caption = 'ck1'\n"
        "    LinkedControls = <\n      item\n        Control = ";
    const std::string linkEnd = "\n        Options = [loLinkChecked, loLinkEnabled]\n      end>\n  end\n";
    const std::vector<EditRow> three{{"edtA", ""}, {"edtB", ""}, {"edtC", ""}};
    struct Case {
        const char* name;
        std::string text;
        const char* firstFocus;
    };
    const Case cases[] = {
        {"stored, and it can take the focus", Description("  ActiveControl = edtC\n", three), "edtC"},
        {"stored, hidden",
         Description("  ActiveControl = edtA\n", {{"edtA", "    Visible = False\n"}, {"edtB", ""}, {"edtC", ""}}),
         "edtB"},
        {"stored, disabled",
         Description("  ActiveControl = edtA\n", {{"edtA", "    Enabled = False\n"}, {"edtB", ""}, {"edtC", ""}}),
         "edtB"},
        {"stored, disabled by a cleared check box's link",
         Description("  ActiveControl = edtA\n", three, clearedLinkTo + "edtA" + linkEnd), "edtB"},
        {"none stored, the window disabled by a link", Description("", three, clearedLinkTo + "Form2" + linkEnd),
         "Form2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Shown s = BuildAndShow(c.text);
            EXPECT_EQ(s.firstFocus, c.firstFocus);
            ExpectTheOracleAgrees(c.text, s);
        } catch (const ff::Exception& e) {
            ADD_FAILURE() << "refused: " << harness::drive::Narrow(e.Message());
        }
    }
}

}  // namespace
}  // namespace tests
