// Per-class tables of the properties a stored description may set, and the conversions
// from description values to property values. A failed conversion names the object, the
// property and the place in the text.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/description_tree.h"
#include "core/description_words.h"

namespace ff {

class TComponent;

// What the reader knows while applying one property: where it is, and the references it
// must resolve once the whole description has been read.
class ReadContext {
public:
    struct Fixup {
        std::wstring target;  // component name the property refers to
        std::wstring objectName, propertyName;
        int line = 0, column = 0;
        std::function<void(TComponent*)> assign;
        // The stored property of a component that queued it (none when queued outside
        // BeginProperty).
        const TComponent* owner = nullptr;
        std::wstring ownerProperty;
        // A later value of the same property replaced the one that queued it: the name is
        // still looked up, so a missing component is refused wherever it is named, but
        // nothing is assigned. Its `assign` may point into sub-objects that the later value
        // freed (a collection read again frees the items the earlier read made).
        bool superseded = false;
    };

    // Starts applying one stored property of `component`. The last stored value holds: the
    // fixups that an earlier value of the same property queued are superseded.
    void BeginProperty(const TComponent& component, std::wstring objectName,
                       const description::Property& property);
    // Moves to a place inside the current property (an item of a collection, say).
    void Enter(std::wstring objectName, const description::Property& property);

    // Raises EReadError naming the current object, property and place.
    [[noreturn]] void Fail(const std::wstring& what) const;

    // Defers an assignment until every component of the description exists.
    void AddFixup(const description::Value& reference, std::function<void(TComponent*)> assign);
    std::vector<Fixup>& Fixups() { return fixups_; }

    const std::wstring& ObjectName() const { return objectName_; }
    const std::wstring& PropertyName() const { return propertyName_; }

private:
    std::wstring objectName_, propertyName_;
    int line_ = 0, column_ = 0;
    const TComponent* owner_ = nullptr;
    std::wstring ownerProperty_;
    std::vector<Fixup> fixups_;
};

using PropertySetter =
    std::function<void(TComponent& target, const description::Value& value, ReadContext& ctx)>;

class PropertyTable {
public:
    explicit PropertyTable(const PropertyTable* parent) : parent_(parent) {}
    PropertyTable& Add(std::wstring name, PropertySetter setter) {
        entries_.emplace_back(std::move(name), std::move(setter));
        return *this;
    }
    // Looks the name up in this class and then in its ancestors.
    const PropertySetter* Find(std::wstring_view name) const;

private:
    const PropertyTable* parent_;
    std::vector<std::pair<std::wstring, PropertySetter>> entries_;
};

// Value conversions; each fails through the context with what was expected.
int AsInteger(const description::Value& v, ReadContext& ctx);
bool AsBoolean(const description::Value& v, ReadContext& ctx);
std::wstring AsString(const description::Value& v, ReadContext& ctx);

template <class E>
using EnumNames = std::initializer_list<std::pair<const wchar_t*, E>>;

int AsEnumIndex(const description::Value& v, ReadContext& ctx,
                const std::vector<const wchar_t*>& names);
template <class E>
E AsEnum(const description::Value& v, ReadContext& ctx, EnumNames<E> names) {
    std::vector<const wchar_t*> n;
    for (auto& p : names) n.push_back(p.first);
    return (names.begin() + AsEnumIndex(v, ctx, n))->second;
}
// A set of identifiers from `names`, as bits by position in `names`.
unsigned AsSet(const description::Value& v, ReadContext& ctx,
               const std::vector<const wchar_t*>& names);

// Gives a typed setter for a member of class C.
template <class C, class F>
PropertySetter Setter(F f) {
    return [f](TComponent& target, const description::Value& v, ReadContext& ctx) {
        f(static_cast<C&>(target), v, ctx);
    };
}

}  // namespace ff
