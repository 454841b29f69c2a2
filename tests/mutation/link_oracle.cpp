/*
 * Compares the check boxes of a form with the description tree it was read from. The walk goes
 * depth first, finds each check box on the form by its name and holds its link items against the
 * last list stored for it: count first, then control and options item by item. The first
 * difference ends the walk and its message passes up unchanged.
 */
#include "tests/mutation/link_oracle.h"

#include <vector>

#include "core/rules/link_rule.h"
#include "framework/base/text.h"
#include "framework/controls/linked_check_box.h"

namespace tests {

using ff::description::CollectionItem;
using ff::description::Object;
using ff::description::Property;
using ff::description::Value;

namespace {

// The bit of each option name: the i-th name of the stored vocabulary is bit i.
ff::LinkOptions OptionsOf(const Value& set) {
    const auto& names = ff::rules::kLinkOptionNames;
    ff::LinkOptions bits = 0;
    // Members at positions 0 and 2 of the vocabulary give 1 | 4 = 5; a member that matches no name
    // adds nothing.
    for (const std::wstring& member : set.members)
        for (unsigned i = 0; i < std::size(names); ++i)
            if (ff::SameText(member, names[i])) bits |= 1u << i;
    return bits;
}

std::string Hex(unsigned bits) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("$") + digits[(bits >> 4) & 0xF] + digits[bits & 0xF];
}

// What one stored item makes: the name it links (empty for none) and its options. The
// item's own properties are matched exactly, as the reader matches them.
struct StoredItem {
    std::wstring control;
    // An item that stores no Options is expected to have the default, not an empty set.
    ff::LinkOptions options = ff::kDefaultLinkOptions;
};

StoredItem Stored(const CollectionItem& item) {
    StoredItem out;
    // A property repeated within the item overwrites the earlier one.
    for (const Property& p : item.properties) {
        if (p.name == L"Control") out.control = p.value.text;
        if (p.name == L"Options") out.options = OptionsOf(p.value);
    }
    return out;
}

std::string BoxProblem(ff::TForm& form, const Object& object) {
    const std::string name = ff::WideToUtf8(object.name);
    auto* box = dynamic_cast<ff::TJvCheckBox*>(form.FindComponent(object.name));
    // dynamic_cast gives null for a component of another class and for a null pointer alike.
    if (!box) return name + " is no check box";
    const Value* last = nullptr;
    // Runs to the end on purpose, so that the last list wins.
    for (const Property& p : object.properties)
        if (ff::SameText(p.name, L"LinkedControls")) last = &p.value;
    const std::size_t stored = last ? last->items.size() : 0;
    ff::TJvLinkedControls& links = box->LinkedControls();
    // Equal counts let the loop below index both lists with the same i; without a stored list, no
    // links are expected.
    if (static_cast<std::size_t>(links.Count()) != stored)
        return name + ": " + std::to_string(links.Count()) + " link items, the last stored list has " +
               std::to_string(stored);
    for (std::size_t i = 0; i < stored; ++i) {
        const StoredItem want = Stored(last->items[i]);
        const ff::TJvLinkedControl* item = links.Items(static_cast<int>(i));
        // No linked control becomes an empty name, which matches a stored item without Control.
        const std::wstring linked = item->Control() ? item->Control()->Name() : std::wstring();
        const std::string at = name + ": item " + std::to_string(i);
        if (!ff::SameText(linked, want.control))
            return at + " links " + (linked.empty() ? "nothing" : ff::WideToUtf8(linked)) + ", the last stored list " +
                   (want.control.empty() ? "nothing" : ff::WideToUtf8(want.control));
        if (item->Options() != want.options)
            return at + " has options " + Hex(item->Options()) + ", the last stored list " + Hex(want.options);
    }
    return {};
}

std::string ProblemBelow(ff::TForm& form, const Object& parent) {
    // Only children are checked, so the root itself is never looked up as a check box.
    for (const Object& child : parent.children) {
        std::string problem = ff::SameText(child.className, L"TJvCheckBox") ? BoxProblem(form, child) : "";
        if (problem.empty()) problem = ProblemBelow(form, child);
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

std::string LinkProblem(ff::TForm& form, const Object& root) { return ProblemBelow(form, root); }

}  // namespace tests
