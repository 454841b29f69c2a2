/*
 * Translates a navigation model input into a stroke to be played, and a stroke into a readable
 * name. StrokeOf picks the key and modifiers or one of two clicks; StrokeName works from the
 * stroke alone, so it can also name combinations that StrokeOf never returns.
 */
#include "tests/support/model_stroke.h"

namespace tests {

Stroke StrokeOf(model::Input input) {
    using I = model::Input;
    using K = Stroke::Kind;
    switch (input) {
    case I::Tab: return {K::kKey, VK_TAB, kNone};
    case I::ShiftTab: return {K::kKey, VK_TAB, kShift};
    case I::Left: return {K::kKey, VK_LEFT, kNone};
    case I::Right: return {K::kKey, VK_RIGHT, kNone};
    case I::Up: return {K::kKey, VK_UP, kNone};
    case I::Down: return {K::kKey, VK_DOWN, kNone};
    case I::CtrlTab: return {K::kKey, VK_TAB, kCtrl};
    case I::AltTab: return {K::kKey, VK_TAB, kAlt};
    case I::AltLeft: return {K::kKey, VK_LEFT, kAlt};
    case I::AltRight: return {K::kKey, VK_RIGHT, kAlt};
    case I::AltUp: return {K::kKey, VK_UP, kAlt};
    case I::AltDown: return {K::kKey, VK_DOWN, kAlt};
    // A click carries no key: vk stays 0 and the modifiers stay kNone.
    case I::ClickCk1: return {K::kClickCk1};
    case I::ClickEdt1: return {K::kClickEdt1};
    }
    return {};
}

std::string StrokeName(const Stroke& stroke) {
    if (stroke.kind == Stroke::Kind::kClickCk1) return "ClickCk1";
    if (stroke.kind == Stroke::Kind::kClickEdt1) return "ClickEdt1";
    std::string s;
    // The prefix order is fixed, whatever order the bits were combined in.
    if (stroke.modifiers & kCtrl) s += "Ctrl";
    if (stroke.modifiers & kAlt) s += "Alt";
    if (stroke.modifiers & kShift) s += "Shift";
    switch (stroke.vk) {
    case VK_TAB: return s + "Tab";
    case VK_LEFT: return s + "Left";
    case VK_RIGHT: return s + "Right";
    case VK_UP: return s + "Up";
    case VK_DOWN: return s + "Down";
    // Other keys are named by their decimal code: VK_F1 gives "Key112".
    default: return s + "Key" + std::to_string(stroke.vk);
    }
}

}  // namespace tests
