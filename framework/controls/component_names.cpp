#include "framework/controls/component_names.h"

#include "framework/base/text.h"

namespace ff {

bool ComponentNames::KeyOrder::operator()(const Key& a, const Key& b) const {
    const int names = CompareText(a.name, b.name);
    return names != 0 ? names < 0 : a.order < b.order;
}

bool ComponentNames::KeyOrder::operator()(const Key& a, std::wstring_view b) const {
    return CompareText(a.name, b) < 0;
}

bool ComponentNames::KeyOrder::operator()(std::wstring_view a, const Key& b) const {
    return CompareText(a, b.name) < 0;
}

void ComponentNames::Rename(Entry& entry, TComponent* component, std::uint64_t order, std::wstring_view name) {
    // Another spelling of the same name keeps the place it has.
    if (entry.held_ && SameText(entry.at_->first.name, name)) return;
    Entries::iterator at{};
    const bool held = !name.empty();
    // The new entry first: when it cannot be made, the old one still stands.
    if (held) at = entries_.emplace(Key{std::wstring(name), order}, component).first;
    if (entry.held_) entries_.erase(entry.at_);
    entry.at_ = at;
    entry.held_ = held;
}

void ComponentNames::Remove(Entry& entry) noexcept {
    if (!entry.held_) return;
    entries_.erase(entry.at_);
    entry.held_ = false;
}

TComponent* ComponentNames::Find(std::wstring_view name) const {
    if (name.empty()) return nullptr;
    // The first of that name in the order the owner took them.
    auto it = entries_.lower_bound(name);
    return it != entries_.end() && SameText(it->first.name, name) ? it->second : nullptr;
}

}  // namespace ff
