// An owner's components by name, so that looking one up does not walk every component the
// owner holds. Names match in any case, as SameText matches them; of two components with
// the same name, the one the owner took first is found, as a walk of its list would find it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace ff {

class TComponent;

class ComponentNames {
    struct Key {
        std::wstring name;
        std::uint64_t order;  // when the owner took the component
    };
    struct KeyOrder {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const;
        bool operator()(const Key& a, std::wstring_view b) const;
        bool operator()(std::wstring_view a, const Key& b) const;
    };
    using Entries = std::map<Key, TComponent*, KeyOrder>;

public:
    // Where one component stands in the index; it stands nowhere while it has no name.
    class Entry {
        friend class ComponentNames;
        Entries::iterator at_{};
        bool held_ = false;
    };

    // `component`, taken by the owner as its `order`-th, is now called `name`. When there is
    // no room for the new name this fails and the component keeps its old entry.
    void Rename(Entry& entry, TComponent* component, std::uint64_t order, std::wstring_view name);
    void Remove(Entry& entry) noexcept;
    TComponent* Find(std::wstring_view name) const;

private:
    Entries entries_;
};

}  // namespace ff
