// The real Form2 against an executable model of its navigation outcomes
// (tests/support/navigation_model.h): a seeded random sequence of keys and clicks, played
// by real input through the program's own loop, must agree with the model at every step:
// the focus (system focus, ActiveControl and focused control), the exit and enter
// notifications, the error box and its text, and the check state.
//
// The seed is fixed, so that every run plays the same sequence and a tree gets one verdict;
// FF_MODEL_SEED=<seed> plays another (scripts/explore draws fresh ones) and replays a run
// it reports. A disagreement is reported with the shortest prefix of the sequence that
// still shows it on a fresh window.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/application/application.h"
#include "harness/drive/narrow.h"
#include "tests/support/box_watcher.h"
#include "tests/support/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/model_stroke.h"
#include "tests/support/navigation_model.h"

namespace tests {
namespace {

using model::Input;
using model::Outcome;
using model::State;

using Predictor = std::function<std::optional<Outcome>(const State&, Input)>;

using harness::drive::Narrow;

std::string Joined(const std::vector<std::wstring>& list) {
    std::string s;
    for (const auto& n : list) s += (s.empty() ? "" : ", ") + Narrow(n);
    return "[" + s + "]";
}

int Index(const State& s) { return (s.checked ? 5 : 0) + static_cast<int>(s.focus); }

// The model has an outcome for every input in every state the window can reach from its
// start, and those states are exactly the seven the outcomes table speaks of.
TEST(ModelTable, HasAnOutcomeForEveryInputInEveryReachableState) {
    std::vector<State> reached{State{}};
    std::set<int> seen{Index(State{})};
    for (size_t i = 0; i < reached.size(); ++i) {
        for (Input in : model::kAllInputs) {
            const auto out = model::Predict(reached[i], in);
            ASSERT_TRUE(out) << "no outcome for " << model::RowName(reached[i], in);
            EXPECT_EQ(out->after.checked != reached[i].checked, in == Input::ClickCk1)
                << "only a click on ck1 changes its state: " << model::RowName(reached[i], in);
            if (out->refusalBox) {
                EXPECT_FALSE(reached[i].checked) << model::RowName(reached[i], in);
            }
            if (seen.insert(Index(out->after)).second) reached.push_back(out->after);
        }
    }
    const std::set<int> expected{Index({true, Control::edt1}), Index({true, Control::ck1}),
                                 Index({true, Control::edt2}), Index({false, Control::edt1}),
                                 Index({false, Control::ck1}), Index({false, Control::txt1}),
                                 Index({false, Control::txt2})};
    EXPECT_EQ(seen, expected);
}

struct Disagreement {
    size_t step = 0;  // 0-based index of the step that disagreed
    std::string what;
};

class ModelSequence : public Form2Test {
protected:
    void SetUp() override {
        Form2Test::SetUp();
        RecordNotifications();
    }

    // A fresh window in the start state, as SetUp made the first one.
    bool FreshWindow() {
        Form2Test::TearDown();
        notifications.clear();
        Form2Test::SetUp();
        if (HasFatalFailure()) return false;
        RecordNotifications();
        return true;
    }

    bool Perform(Input in) {
        const Stroke stroke = StrokeOf(in);
        switch (stroke.kind) {
        case Stroke::Kind::kKey: return SendKey(stroke.vk, stroke.modifiers);
        case Stroke::Kind::kClickCk1: return Click(*form->ck1);
        case Stroke::Kind::kClickEdt1: return Click(*form->edt1);
        }
        return false;
    }

    std::string NameOf(ff::TComponent* c) const { return c ? Narrow(c->Name()) : std::string("none"); }

    // Compares the window, after one step, with the outcome the model predicted.
    std::string Compare(const Outcome& expected, const std::vector<BoxSeen>& boxes) {
        std::string wrong;
        auto add = [&wrong](const std::string& s) { wrong += (wrong.empty() ? "" : "; ") + s; };
        ff::TWinControl* want = ControlOf(*form, expected.after.focus);
        if (GetFocus() != want->Handle() || form->ActiveControl() != want || form->FocusedControl() != want)
            add("focus: expected " + NameOf(want) + ", system focus on " + NameOf(FocusedByWindows()) +
                ", ActiveControl " + NameOf(form->ActiveControl()) + ", focused control " +
                NameOf(form->FocusedControl()));
        if (notifications != expected.notifications)
            add("notifications: expected " + Joined(expected.notifications) + ", got " + Joined(notifications));
        const size_t wantBoxes = expected.refusalBox ? 1 : 0;
        if (boxes.size() != wantBoxes) {
            add("error boxes: expected " + std::to_string(wantBoxes) + ", got " + std::to_string(boxes.size()));
        }
        for (const BoxSeen& box : boxes) {
            if (box.text != model::kRefusalBoxText) add("box text \"" + Narrow(box.text) + "\"");
            if (box.caption != ff::Application->Title()) add("box caption \"" + Narrow(box.caption) + "\"");
        }
        if (form->ck1->Checked() != expected.after.checked)
            add(std::string("ck1 ") + (form->ck1->Checked() ? "checked" : "cleared") + ", expected " +
                (expected.after.checked ? "checked" : "cleared"));
        if (form->edt2->Enabled() != expected.after.checked)
            add(std::string("edt2 ") + (form->edt2->Enabled() ? "enabled" : "disabled") + " with ck1 " +
                (expected.after.checked ? "checked" : "cleared"));
        return wrong;
    }

    // Plays `inputs` into the current window, which must be in the start state; stops at
    // the first step where the window and `predict` disagree.
    std::optional<Disagreement> Play(const std::vector<Input>& inputs, const Predictor& predict, BoxWatcher& boxes,
                                     std::set<std::string>* rows = nullptr, int* boxCount = nullptr) {
        State state;
        for (size_t i = 0; i < inputs.size(); ++i) {
            const auto expected = predict(state, inputs[i]);
            if (!expected) return Disagreement{i, "the model has no outcome for " + model::RowName(state, inputs[i])};
            notifications.clear();
            boxes.Clear();
            if (!Perform(inputs[i])) return Disagreement{i, "the input was not taken from the queue within 3 s"};
            const std::string wrong = Compare(*expected, boxes.Boxes());
            if (!wrong.empty()) return Disagreement{i, wrong};
            if (rows) rows->insert(model::RowName(state, inputs[i]));
            if (boxCount) *boxCount += static_cast<int>(boxes.Boxes().size());
            state = expected->after;
        }
        return std::nullopt;
    }

    // The shortest prefix of `inputs` that disagrees on a fresh window, found by halving
    // between the longest prefix known to agree and the shortest known to disagree.
    struct Shrunk {
        size_t length = 0;
        bool reproduced = false;
        std::string what;
    };
    Shrunk ShortestFailingPrefix(const std::vector<Input>& inputs, const Disagreement& first, const Predictor& predict,
                                 BoxWatcher& boxes) {
        Shrunk result{first.step + 1, false, first.what};
        size_t agrees = 0;  // every prefix this long or shorter agreed
        auto replay = [&](size_t length) -> bool {
            if (!FreshWindow()) return false;
            const std::vector<Input> prefix(inputs.begin(), inputs.begin() + static_cast<std::ptrdiff_t>(length));
            const auto d = Play(prefix, predict, boxes);
            if (d) {
                result = {d->step + 1, true, d->what};
                return true;
            }
            return false;
        };
        while (agrees + 1 < result.length) {
            const size_t mid = agrees + (result.length - agrees) / 2;
            if (!replay(mid)) {
                if (HasFatalFailure()) return result;
                agrees = mid;
            }
        }
        if (!result.reproduced) replay(result.length);
        return result;
    }

    static std::string Listing(const std::vector<Input>& inputs, size_t length) {
        std::string out;
        State state;
        for (size_t i = 0; i < length; ++i) {
            const auto o = model::Predict(state, inputs[i]);
            std::string after = "no outcome in the model";
            if (o) {
                after = std::string("focus on ") + tests::NameOf(o->after.focus);
                if (o->after.checked != state.checked) after += o->after.checked ? ", ck1 checked" : ", ck1 cleared";
                if (o->refusalBox) after += ", error box";
            }
            char line[200];
            std::snprintf(line, sizeof line, "  %4zu. %-16s (%s -> %s)\n", i + 1, model::NameOf(inputs[i]),
                          model::Describe(state).c_str(), after.c_str());
            out += line;
            if (o) state = o->after;
        }
        return out;
    }

    std::string FailureReport(std::uint64_t seed, const std::vector<Input>& inputs, const Disagreement& first,
                              const Shrunk& shrunk) {
        return "FF_MODEL_SEED=" + std::to_string(seed) + ": the window and the model first disagree at step " +
               std::to_string(first.step + 1) + " of " + std::to_string(inputs.size()) + " (" +
               model::NameOf(inputs[first.step]) + "): " + first.what +
               "\nShortest failing prefix: " + std::to_string(shrunk.length) + " steps" +
               (shrunk.reproduced ? ", disagreeing again on a fresh window at its last step: " + shrunk.what
                                  : ", but it did NOT disagree again on a fresh window (timing?)") +
               "\n" + Listing(inputs, shrunk.length);
    }
};

// Drawn once and kept: the sequence it gives reaches every state/input pair.
constexpr std::uint64_t kFixedSeed = 2876140905;

std::uint64_t ChooseSeed() {
    if (const char* given = std::getenv("FF_MODEL_SEED"); given && *given) return std::strtoull(given, nullptr, 0);
    return kFixedSeed;
}

// At least 2,000 steps, and more if needed until every state/input pair the window can
// reach has come up at least once.
std::vector<Input> SequenceFor(std::uint64_t seed) {
    constexpr size_t kPairs = 7 * std::size(model::kAllInputs);
    for (size_t n = 2000;; n += 250) {
        std::vector<Input> inputs = model::RandomInputs(seed, n);
        std::set<std::string> rows;
        State state;
        for (Input in : inputs) {
            const auto o = model::Predict(state, in);
            if (!o) return inputs;  // the window run reports it
            rows.insert(model::RowName(state, in));
            state = o->after;
        }
        if (rows.size() >= kPairs || n >= 10000) return inputs;
    }
}

TEST_F(ModelSequence, RandomKeysAndClicksAgreeWithTheModelAtEveryStep) {
    const std::uint64_t seed = ChooseSeed();
    std::printf("[ seed     ] FF_MODEL_SEED=%llu\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    RecordProperty("FF_MODEL_SEED", std::to_string(seed));
    const std::vector<Input> inputs = SequenceFor(seed);
    ASSERT_GE(inputs.size(), 2000u);

    BoxWatcher boxes;
    std::set<std::string> rows;
    int boxCount = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto first = Play(inputs, &model::Predict, boxes, &rows, &boxCount);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (first) {
        const Shrunk shrunk = ShortestFailingPrefix(inputs, *first, &model::Predict, boxes);
        ADD_FAILURE() << FailureReport(seed, inputs, *first, shrunk);
        return;
    }
    std::printf(
        "[ figures  ] model: %zu steps agreed in %.1f s (%.1f ms a step); %zu of %zu state/input pairs "
        "exercised; %d error boxes\n",
        inputs.size(), seconds, 1000.0 * seconds / static_cast<double>(inputs.size()), rows.size(),
        7 * std::size(model::kAllInputs), boxCount);
    EXPECT_EQ(rows.size(), 7 * std::size(model::kAllInputs)) << "the sequence reached every row";
}

// The report of a disagreement: with a model that is wrong in one row, the shortest
// failing prefix ends exactly at the first step that uses that row.
TEST_F(ModelSequence, ReportsTheShortestPrefixThatDisagrees) {
    const State wrongState{false, Control::ck1};
    const Input wrongInput = Input::Right;
    const Predictor wrongModel = [&](const State& s, Input in) {
        auto o = model::Predict(s, in);
        if (o && s == wrongState && in == wrongInput) {  // claims edt1 instead of txt1
            o->after.focus = Control::edt1;
            o->notifications = {L"exit ck1", L"enter edt1"};
        }
        return o;
    };
    const std::vector<Input> all = model::RandomInputs(2024, 400);
    size_t firstUse = all.size();
    State state;
    for (size_t i = 0; i < all.size() && firstUse == all.size(); ++i) {
        if (state == wrongState && all[i] == wrongInput) firstUse = i;
        state = model::Predict(state, all[i])->after;
    }
    ASSERT_LT(firstUse, all.size()) << "the sequence never uses the wrong row";
    const std::vector<Input> inputs(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(firstUse) + 12);

    BoxWatcher boxes;
    const auto first = Play(inputs, wrongModel, boxes);
    ASSERT_TRUE(first) << "the wrong model was never caught";
    EXPECT_EQ(first->step, firstUse);
    const Shrunk shrunk = ShortestFailingPrefix(inputs, *first, wrongModel, boxes);
    EXPECT_TRUE(shrunk.reproduced);
    EXPECT_EQ(shrunk.length, firstUse + 1);
    const std::string report = FailureReport(2024, inputs, *first, shrunk);
    EXPECT_NE(report.find("Shortest failing prefix: " + std::to_string(firstUse + 1) + " steps"), std::string::npos)
        << report;
    std::printf("[ example  ] a wrong model's report:\n%s", report.c_str());
}

}  // namespace
}  // namespace tests
