// Reading keeps pace with the size of a description, however it is made up: a check box
// with tens of thousands of link items, a property stored tens of thousands of times. And
// the owner's index of names, by which the reader refuses a name used twice and resolves
// every reference, stays in step with its list of components on every path.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/base/text.h"
#include "framework/controls/edit.h"
#include "framework/controls/form.h"
#include "framework/reader/class_registry.h"
#include "tests/support/evaluation_probe.h"
#include "tests/support/reader_form.h"

namespace tests {

namespace {

// A form with edt1, ck1 and edt2, as the program's own; `inside` goes into ck1, `before`
// among the form's own properties.
std::string Description(const std::string& before, const std::string& inside) {
    return "object Form2: TForm2\n"
           "  Caption = 'Form2'\n"
           "  ClientHeight = 290\n"
           "  ClientWidth = 538\n" +
           before +
           "  object edt1: TEdit\n"
           "    Left = 32\n"
           "    Top = 32\n"
           "  end\n"
           "  object ck1: TJvCheckBox\n"
           "    Left = 32\n"
           "    Top = 72\n"
           "    Caption = 'box'\n"
           "    State = cbChecked\n" +
           inside +
           "  end\n"
           "  object edt2: TEdit\n"
           "    Left = 72\n"
           "    Top = 95\n"
           "  end\n"
           "end\n";
}

// `count` link items to `control`, with the options given, after `first`.
std::string LinkItems(const std::string& first, int count, const std::string& control) {
    std::string items = "    LinkedControls = <\n" + first;
    for (int i = 0; i < count; ++i)
        items += "      item\n        Control = " + control +
                 "\n        Options = [loLinkChecked, loLinkEnabled]\n      end\n";
    return items + "    >\n";
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct EnabledState {
    const wchar_t* control;
    bool enabled;
};

// Reads `text` on a real form, judged from outside: the window exists, and the controls
// named have the enabled states their links give them. Prints and returns the seconds.
double ReadTimed(const char* what, const std::string& text, std::initializer_list<EnabledState> states) {
    const auto start = std::chrono::steady_clock::now();
    TReaderForm* form = new TReaderForm(ff::Application, text);
    const double seconds = SecondsSince(start);
    std::printf("[ figures  ] %s: %zu bytes read in %.2f s\n", what, text.size(), seconds);
    std::fflush(stdout);
    EXPECT_TRUE(form->HandleAllocated() && IsWindow(form->Handle()));
    for (const EnabledState& state : states) {
        auto* control = dynamic_cast<ff::TWinControl*>(form->FindComponent(state.control));
        if (!control) {
            ADD_FAILURE() << "no control " << ff::WideToUtf8(state.control);
            continue;
        }
        EXPECT_EQ(IsWindowEnabled(control->Handle()) != FALSE, state.enabled) << ff::WideToUtf8(state.control);
    }
    ff::Free(form);
    return seconds;
}

// Far beyond a linear read of 30,000 stored values (1.5 s under Wine with the page heap),
// far below a reader that for each value walks all it read before (200 s).
constexpr double kSecondsBound = 20;
// Reading 6 MB costs about 5 s here, most of it the page heap's two system calls for every
// block: this bound only catches a reader that hangs. What tells a reader that evaluates
// the whole list for every item is the count of evaluations above.
constexpr double kSixMegabytesBound = 60;

}  // namespace

// A check box with many link items evaluates them a few times in all, not once for every
// item whose reference is resolved: a probe linked by the first item counts the
// evaluations that reach it, as many with 2,000 items behind it as with one.
TEST(ReliabilityLargeDescription, LinkItemsAreEvaluatedAFewTimesInAll) {
    ff::RegisterComponentClass(L"TEvaluationProbe",
                               [](ff::TComponent* owner) -> ff::TComponent* { return new EvaluationProbe(owner); });
    const std::string probeItem =
        "      item\n        Control = probe1\n        Options = [loLinkEnabled]\n      end\n";
    int evaluations[2] = {};
    for (const int items : {1, 2000}) {
        SCOPED_TRACE(std::to_string(items) + " items after the probe's");
        std::string text = Description("", LinkItems(probeItem, items, "edt2"));
        text.insert(text.rfind("end\n"), "  object probe1: TEvaluationProbe\n  end\n");
        TReaderForm* form = new TReaderForm(ff::Application, text);
        auto* probe = dynamic_cast<EvaluationProbe*>(form->FindComponent(L"probe1"));
        ASSERT_NE(probe, nullptr);
        const int read = probe->evaluations;
        evaluations[items == 1 ? 0 : 1] = read;
        // The probe sees every evaluation: one more is one more.
        form->ck1->CheckLinkedControls();
        EXPECT_EQ(probe->evaluations, read + 1);
        ff::Free(form);
    }
    std::printf("[ figures  ] evaluations while reading: %d with 1 item more, %d with 2,000 more\n", evaluations[0],
                evaluations[1]);
    // The end of the reading batch, the end of loading, the window's first check state.
    EXPECT_GE(evaluations[0], 1);
    EXPECT_LE(evaluations[0], 4);
    EXPECT_EQ(evaluations[1], evaluations[0]);
}

// The stored list's last item to name a control decides its state, for a list of 65,000
// items (6 MB): edt2 linked by every item but the last, which links edt1 and inverts.
TEST(ReliabilityLargeDescription, SixtyFiveThousandLinkItemsAreReadInSeconds) {
    const std::string last =
        "      item\n        Control = edt1\n        Options = [loLinkChecked, loInvertChecked]\n      end\n";
    std::string inside = LinkItems("", 65000, "edt2");
    inside.insert(inside.rfind("    >"), last);
    const std::string text = Description("", inside);
    ASSERT_GT(text.size(), 6000000u);
    // The checked box enables edt2, and disables edt1 through the inverted last item.
    EXPECT_LT(ReadTimed("65,000 link items", text, {{L"edt2", true}, {L"edt1", false}}), kSixMegabytesBound);
}

// A reference stored 30,000 times: only the last value holds, and every earlier one is
// still looked up (a missing name is refused wherever it stands).
TEST(ReliabilityLargeDescription, AReferenceStoredThirtyThousandTimesIsReadInSeconds) {
    std::string lines;
    for (int i = 0; i < 30000; ++i) lines += i % 2 ? "  ActiveControl = edt2\n" : "  ActiveControl = edt1\n";
    const std::string text = Description(lines, "");
    const auto start = std::chrono::steady_clock::now();
    TReaderForm* form = new TReaderForm(ff::Application, text);
    const double seconds = SecondsSince(start);
    std::printf("[ figures  ] 30,000 ActiveControl lines: %zu bytes read in %.2f s\n", text.size(), seconds);
    EXPECT_LT(seconds, kSecondsBound);
    EXPECT_EQ(form->ActiveControl(), form->edt2);
    ff::Free(form);

    std::string missing = lines;
    missing.replace(missing.find("edt1"), 4, "edt9");
    const auto refused = std::chrono::steady_clock::now();
    try {
        delete new TReaderForm(ff::Application, Description(missing, ""));
        ADD_FAILURE() << "a reference to no component was accepted";
    } catch (const ff::EReadError& e) {
        EXPECT_NE(e.Message().find(L"edt9"), std::wstring::npos) << ff::WideToUtf8(e.Message());
        EXPECT_NE(e.Message().find(L"line 5, column 3"), std::wstring::npos) << ff::WideToUtf8(e.Message());
    }
    EXPECT_LT(SecondsSince(refused), kSecondsBound);
}

namespace {

// A component that names itself and then fails, as a constructor that fails after its
// base is made.
class FailingComponent : public ff::TComponent {
public:
    explicit FailingComponent(ff::TComponent* owner) : ff::TComponent(owner) {
        SetName(L"failing");
        throw ff::Exception(L"no room");
    }
};

}  // namespace

// FindComponent answers from the owner's index of names: in any case, by the new name after
// a rename and not by the old, never for a freed component or one whose construction
// failed, and, of two of the same name, the first the owner took, as its list has them.
TEST(ReliabilityNames, TheIndexOfNamesFollowsEveryChangeOfTheComponents) {
    auto* owner = new ff::TComponent(nullptr);
    auto* a = new ff::TComponent(owner);
    auto* b = new ff::TComponent(owner);
    EXPECT_EQ(owner->FindComponent(L""), nullptr) << "an unnamed component is found by no name";
    a->SetName(L"edt1");
    EXPECT_EQ(owner->FindComponent(L"EDT1"), a);
    a->SetName(L"Edt1");  // another spelling of the same name
    EXPECT_EQ(owner->FindComponent(L"edt1"), a);
    EXPECT_EQ(a->Name(), L"Edt1");

    b->SetName(L"edt1");  // two of one name: the first taken is found
    EXPECT_EQ(owner->FindComponent(L"edt1"), a);
    a->SetName(L"edt2");
    EXPECT_EQ(owner->FindComponent(L"edt1"), b);
    EXPECT_EQ(owner->FindComponent(L"edt2"), a);
    b->SetName(L"edt2");  // the second renamed onto the first's name: still the first
    EXPECT_EQ(owner->FindComponent(L"edt2"), a);
    EXPECT_EQ(owner->FindComponent(L"edt1"), nullptr);

    ff::Free(a);
    EXPECT_EQ(owner->FindComponent(L"edt2"), b);
    b->SetName(L"");
    EXPECT_EQ(owner->FindComponent(L"edt2"), nullptr);

    EXPECT_THROW(new FailingComponent(owner), ff::Exception);
    EXPECT_EQ(owner->FindComponent(L"failing"), nullptr);
    // The index holds nothing of the failed one: a new component may take its name.
    auto* c = new ff::TComponent(owner);
    c->SetName(L"failing");
    EXPECT_EQ(owner->FindComponent(L"failing"), c);
    ff::Free(owner);
}

}  // namespace tests
