#include "tests/support/navigation_model.h"

#include <algorithm>

namespace tests::model {

namespace {

using C = Control;
using I = Input;

// One row of the outcomes table: in this state, each of these keys moves the focus along
// `path` (every hop sends the exit of the control left and the enter of the one reached),
// and the last hop may be followed by the refused request for edt2 and its error box.
struct Row {
    bool checked;
    C from;
    std::vector<I> keys;
    std::vector<C> path;
    bool refusalBox;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // ck1 checked: edt2 can take focus, so forced focus carries on to it.
        {true, C::edt1, {I::Tab}, {C::ck1, C::edt2}, false},
        {true, C::edt2, {I::Tab}, {C::edt1}, false},
        {true, C::edt1, {I::ShiftTab}, {C::edt2}, false},
        {true, C::edt2, {I::ShiftTab}, {C::ck1, C::edt2}, false},
        {true, C::ck1, {I::Tab, I::Right, I::Down}, {C::edt2}, false},
        {true, C::ck1, {I::ShiftTab, I::Left, I::Up}, {C::edt1}, false},
        // ck1 cleared: edt2 is disabled; every request that reaches ck1 by navigation
        // is refused when ck1 passes it on.
        {false, C::edt1, {I::Tab}, {C::ck1}, true},
        {false, C::edt1, {I::ShiftTab}, {C::ck1}, true},
        {false, C::ck1, {I::Tab}, {C::edt1}, false},
        {false, C::ck1, {I::ShiftTab, I::Left, I::Up}, {C::edt1}, false},
        {false, C::ck1, {I::Right, I::Down}, {C::txt1}, false},
        {false, C::txt1, {I::Tab}, {C::edt1}, false},
        {false, C::txt1, {I::Right, I::Down}, {C::txt2}, false},
        {false, C::txt1, {I::ShiftTab, I::Left, I::Up}, {C::ck1}, true},
        {false, C::txt2, {I::Tab, I::Right, I::Down}, {C::edt1}, false},
        {false, C::txt2, {I::Left, I::Up}, {C::txt1}, false},
        {false, C::txt2, {I::ShiftTab}, {C::ck1}, true},
    };
    return rows;
}

bool IsArrow(I in) { return in == I::Left || in == I::Right || in == I::Up || in == I::Down; }
bool IsEdit(C c) { return c == C::edt1 || c == C::edt2; }

std::wstring Wide(const char* s) { return std::wstring(s, s + std::char_traits<char>::length(s)); }

void Move(Outcome& out, C to) {
    const std::vector<std::wstring> moves = FocusMoves({out.after.focus, to});
    out.notifications.insert(out.notifications.end(), moves.begin(), moves.end());
    out.after.focus = to;
}

bool Reachable(const State& s) {
    if (s.focus == C::edt2) return s.checked;
    if (s.focus == C::txt1 || s.focus == C::txt2) return !s.checked;
    return true;
}

}  // namespace

std::optional<Outcome> Predict(const State& state, Input input) {
    if (!Reachable(state)) return std::nullopt;
    Outcome out{state, {}, false};
    switch (input) {
    case I::ClickCk1:
        // The press gives ck1 the focus directly (nothing passed on), the click toggles it.
        Move(out, C::ck1);
        out.after.checked = !state.checked;
        return out;
    case I::ClickEdt1: Move(out, C::edt1); return out;
    case I::CtrlTab:
    case I::AltTab:
    case I::AltLeft:
    case I::AltRight:
    case I::AltUp:
    case I::AltDown: return out;  // not navigation
    default: break;
    }
    if (IsArrow(input) && IsEdit(state.focus)) return out;  // the edit box keeps the key
    for (const Row& row : Rows()) {
        if (row.checked != state.checked || row.from != state.focus) continue;
        if (std::find(row.keys.begin(), row.keys.end(), input) == row.keys.end()) continue;
        for (C c : row.path) Move(out, c);
        out.refusalBox = row.refusalBox;
        return out;
    }
    return std::nullopt;
}

std::string RowName(const State& state, Input input) { return Describe(state) + ", " + NameOf(input); }

std::vector<std::wstring> FocusMoves(std::initializer_list<Control> path) {
    std::vector<std::wstring> out;
    const Control* from = nullptr;
    for (const Control& to : path) {
        if (from && *from != to) {
            out.push_back(L"exit " + Wide(NameOf(*from)));
            out.push_back(L"enter " + Wide(NameOf(to)));
        }
        from = &to;
    }
    return out;
}

const char* NameOf(Input in) {
    switch (in) {
    case I::Tab: return "TAB";
    case I::ShiftTab: return "Shift+TAB";
    case I::Left: return "Left";
    case I::Right: return "Right";
    case I::Up: return "Up";
    case I::Down: return "Down";
    case I::CtrlTab: return "Ctrl+TAB";
    case I::AltTab: return "Alt+TAB";
    case I::AltLeft: return "Alt+Left";
    case I::AltRight: return "Alt+Right";
    case I::AltUp: return "Alt+Up";
    case I::AltDown: return "Alt+Down";
    case I::ClickCk1: return "click on ck1";
    case I::ClickEdt1: return "click into edt1";
    }
    return "?";
}

std::string Describe(const State& s) {
    return std::string("ck1 ") + (s.checked ? "checked" : "cleared") + ", focus on " + NameOf(s.focus);
}

std::vector<Input> RandomInputs(std::uint64_t seed, std::size_t count) {
    std::uint64_t x = seed;
    auto next = [&x] {  // splitmix64
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    // A plain uniform draw spends most steps around edt1, edt2 and ck1 and reaches txt2
    // in under one step in a hundred. So every other step is steered: it heads, by the
    // shortest way through the model's states, for a state/input pair drawn least often
    // so far, and takes that input once there. The rare rows then come up about as often
    // as the common ones.
    constexpr std::size_t kInputs = std::size(kAllInputs);
    auto index = [](const State& s) { return (s.checked ? 5u : 0u) + static_cast<unsigned>(s.focus); };
    std::vector<unsigned> drawn(10 * kInputs, 0);
    std::vector<Input> out;
    out.reserve(count);
    State state;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t r = next();
        std::size_t pick = static_cast<std::size_t>((r >> 1) % kInputs);
        if (r & 1) {
            // Breadth first from here; each state remembers the first input of its way.
            struct Node {
                State state;
                std::size_t firstInput;
            };
            std::vector<Node> queue{{state, kInputs}};
            std::vector<bool> seen(10, false);
            seen[index(state)] = true;
            unsigned best = ~0u;
            for (std::size_t q = 0; q < queue.size(); ++q) {
                const Node node = queue[q];
                for (std::size_t k = 0; k < kInputs; ++k) {
                    const std::size_t j = (pick + k) % kInputs;  // random rotation breaks ties
                    const unsigned n = drawn[index(node.state) * kInputs + j];
                    if (n < best) {
                        best = n;
                        pick = node.firstInput == kInputs ? j : node.firstInput;
                    }
                    if (auto o = Predict(node.state, kAllInputs[j]); o && !seen[index(o->after)]) {
                        seen[index(o->after)] = true;
                        queue.push_back({o->after, node.firstInput == kInputs ? j : node.firstInput});
                    }
                }
            }
        }
        ++drawn[index(state) * kInputs + pick];
        out.push_back(kAllInputs[pick]);
        if (auto outcome = Predict(state, kAllInputs[pick])) state = outcome->after;
    }
    return out;
}

}  // namespace tests::model
