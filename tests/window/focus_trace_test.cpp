// The focus trace as a debugger or a debug-output viewer receives it. Each line is caught
// where the system hands it to the listener (the debug-print exception that
// OutputDebugStringA raises), and the lines of a key are compared with the expected list.
// The ctest entries run this twice: with Wine's debug-string channel on (a listener), and
// without (nobody listens: not one line may be sent).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/application/application.h"
#include "framework/controls/focus_trace.h"
#include "tests/support/box_watcher.h"
#include "tests/support/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/pump.h"

namespace tests {
namespace {

constexpr DWORD kDebugPrint = 0x40010006;      // DBG_PRINTEXCEPTION_C
constexpr DWORD kDebugPrintWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

// Catches every debug-output line the process sends while it lives.
class DebugOutputCapture {
public:
    DebugOutputCapture() {
        current_ = this;
        handler_ = AddVectoredExceptionHandler(1, &Handler);
    }
    ~DebugOutputCapture() {
        RemoveVectoredExceptionHandler(handler_);
        current_ = nullptr;
    }
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    std::vector<std::string> lines;  // the trace's lines, prefix and line end taken off
    int sent = 0;                    // every debug-output call, the trace's or not

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* e) {
        const DWORD code = e->ExceptionRecord->ExceptionCode;
        if (current_ && (code == kDebugPrint || code == kDebugPrintWide)) {
            ++current_->sent;
            if (code == kDebugPrint && e->ExceptionRecord->NumberParameters >= 2) {
                std::string text(reinterpret_cast<const char*>(e->ExceptionRecord->ExceptionInformation[1]));
                const std::string prefix = "ForceFocus: ";
                if (text.rfind(prefix, 0) == 0) {
                    text.erase(0, prefix.size());
                    if (!text.empty() && text.back() == '\n') text.pop_back();
                    current_->lines.push_back(text);
                }
            }
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static inline DebugOutputCapture* current_ = nullptr;
    PVOID handler_ = nullptr;
};

bool ListenerExpected() {
    const char* expected = std::getenv("FF_EXPECT_TRACE_LISTENER");
    return expected && std::string(expected) == "1";
}

class FocusTraceTest : public Form2Test {};

// The reproduction's TAB and Shift+TAB, line by line, up to the box; then the box closes
// and nothing is refused again.
TEST_F(FocusTraceTest, TheRefusedTabTellsEveryDecision) {
    ASSERT_EQ(ff::trace::Listening(), ListenerExpected()) << "the entry's listener";
    if (!ListenerExpected()) GTEST_SKIP() << "nobody listens in this entry";
    BoxWatcher boxes;
    Click(*form->ck1);
    ASSERT_FALSE(form->edt2->Enabled());
    const std::string title = '"' + std::string(ff::Application->Title().begin(), ff::Application->Title().end()) + '"';
    const std::string refusal = "\"Cannot focus a disabled or invisible window\"";
    const std::vector<std::string> fromEdt1ToTheBox = {
        "ck1.SetFocus",
        "ActiveControl := ck1 accepted",
        "exit edt1",
        "enter ck1",
        "ck1 forces the focus on to edt2, untested",
        "edt2.SetFocus",
        "ActiveControl := edt2 refused: edt2 is disabled; raises EInvalidOperation " + refusal,
        "the window-message guard of edt1 caught a failure",
        "EInvalidOperation " + refusal + " caught for edt1: reported",
        "error box \"Cannot focus a disabled or invisible window.\", caption " + title,
    };
    struct Case {
        const char* name;
        unsigned modifiers;
        std::vector<std::string> search;  // from the key to FindNextControl's result
    };
    const Case cases[] = {
        {"TAB",
         kNone,
         {"key TAB offered to edt1", "edt1 does not keep TAB: to the dialog-key handler",
          "dialog key TAB: SelectNext forward from edt1 over the tab stops of Form2", "FindNextControl found ck1"}},
        {"Shift+TAB",
         kShift,
         {"key Shift offered to edt1", "key Shift+TAB offered to edt1",
          "edt1 does not keep Shift+TAB: to the dialog-key handler",
          "dialog key Shift+TAB: SelectNext backward from edt1 over the tab stops of Form2",
          "FindNextControl passes over txt2: no tab stop", "FindNextControl passes over txt1: no tab stop",
          "FindNextControl passes over edt2: cannot take focus", "FindNextControl found ck1"}},
    };
    Click(*form->edt1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PumpUntil([&] { return FocusedByWindows() == form->edt1; })) << "the focus is not in edt1";
        boxes.Clear();
        DebugOutputCapture capture;
        SendKey(VK_TAB, c.modifiers);
        PumpFor(200);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The box is gone and the window active again, the focus back on ck1.
        ASSERT_TRUE(PumpUntil([&] { return form->Active() && FocusedByWindows() == form->ck1; }));

        std::vector<std::string> expected = c.search;
        expected.insert(expected.end(), fromEdt1ToTheBox.begin(), fromEdt1ToTheBox.end());
        ASSERT_GE(capture.lines.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(capture.lines.begin(), capture.lines.begin() + expected.size()), expected);
        // After the box: the window gives the focus back directly, as its activation, before
        // the box's call returns, and nothing is refused.
        const std::vector<std::string> after(capture.lines.begin() + expected.size(), capture.lines.end());
        std::string afterText;
        for (const std::string& line : after) afterText += "\n  " + line;
        const auto closed = std::find(after.begin(), after.end(), "error box closed");
        EXPECT_TRUE(closed != after.end()) << "after the box:" << afterText;
        const char activated[] = "Form2 activated: the focus goes to ck1 directly, no SetFocus";
        EXPECT_TRUE(std::find(after.begin(), closed, activated) != closed) << "after the box:" << afterText;
        for (const std::string& line : after) {
            EXPECT_EQ(line.find("refused"), std::string::npos) << line;
            EXPECT_EQ(line.find(".SetFocus"), std::string::npos) << line;
        }
        // Back into edt1 for the next case by the keyboard: TAB from ck1 passes the disabled
        // edt2 over and wraps round. A click would land on the spot of the click into edt1
        // within the double-click time, and the system's edit box does not take the focus
        // for a double click.
        SendKey(VK_TAB);
    }
}

// Nobody listening: the whole reproduction sends not one line anywhere.
TEST_F(FocusTraceTest, NobodyListeningNothingIsSent) {
    ASSERT_EQ(ff::trace::Listening(), ListenerExpected()) << "the entry's listener";
    if (ListenerExpected()) GTEST_SKIP() << "a listener is there in this entry";
    BoxWatcher boxes;
    DebugOutputCapture capture;
    Click(*form->ck1);
    Click(*form->edt1);
    SendKey(VK_TAB);
    SendKey(VK_TAB, kShift);
    PumpFor(200);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the reproduction ran";
    EXPECT_EQ(capture.sent, 0);
}

}  // namespace
}  // namespace tests
