/*
 * Turns a seed into one edit of a description tree and a short note of what was edited. Pick draws
 * the kinds and seeds; Apply starts a random source from the seed and hands the tree to the
 * function for the kind. These functions gather the places where the change fits, return an empty
 * note if there are none, draw one and edit it in place. Places are pointers or index paths into
 * the tree, good only until the vectors they lead through change. The order of the random draws
 * matters too: one draw more or less changes what a given seed does.
 */
#include "tests/mutation/tree_mutator.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "harness/drive/narrow.h"

namespace tests {

using description::CollectionItem;
using description::Object;
using description::Property;
using description::Value;
using Kind = Value::Kind;

namespace {

// Relies on kReorderObjects being the last enumerator; a kind added after it would not be picked.
constexpr int kKindCount = static_cast<int>(MutationKind::kReorderObjects) + 1;

using harness::drive::Narrow;

// Ignores case for A to Z only; other characters must match exactly. The size check at the end
// refuses a longer name, so "ControlX" is not "Control".
bool IsNamed(const Property& property, const wchar_t* name) {
    const std::wstring& n = property.name;
    std::size_t i = 0;
    for (; name[i]; ++i) {
        if (i == n.size()) return false;
        wchar_t a = n[i], b = name[i];
        if (a >= L'A' && a <= L'Z') a = static_cast<wchar_t>(a - L'A' + L'a');
        if (b >= L'A' && b <= L'Z') b = static_cast<wchar_t>(b - L'A' + L'a');
        if (a != b) return false;
    }
    return i == n.size();
}

// Steps 1 to size - 1 places on from `than`, wrapping round, so the result is a different index.
// With size 4, than 2 and a draw of 1 it is (2 + 1 + 1) % 4 = 0. The size must be at least 2.
std::size_t OtherIndex(RandomSource& random, std::size_t size, std::size_t than) {
    return (than + 1 + random.Below(size - 1)) % size;
}

// The properties of an object or of one collection item, with the component they belong to.
struct PropertyList {
    // Points into the tree, so it goes stale when the vector holding the object or item grows,
    // shrinks or is reordered.
    std::vector<Property>* properties;
    // The name of the enclosing object, also for the lists of nested collection items.
    std::wstring owner;
    std::string label;  // "ck1", "ck1.LinkedControls[0]"
};

// Goes into the properties of each item as well, since an item may hold a further collection. The
// label grows by one step per level while the owner stays the same.
void CollectItemLists(Property& property, const std::wstring& owner, const std::string& label,
                      std::vector<PropertyList>& out) {
    if (property.value.kind != Kind::Collection) return;
    std::vector<CollectionItem>& items = property.value.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string itemLabel = label + "." + Narrow(property.name) + "[" + std::to_string(i) + "]";
        out.push_back({&items[i].properties, owner, itemLabel});
        for (Property& p : items[i].properties) CollectItemLists(p, owner, itemLabel, out);
    }
}

void CollectLists(Object& object, std::vector<PropertyList>& out) {
    // The object's own list goes in first, then those of its items, then its children. This fixed
    // order lets a drawn index mean the same list in an equal tree.
    out.push_back({&object.properties, object.name, Narrow(object.name)});
    for (Property& p : object.properties) CollectItemLists(p, object.name, Narrow(object.name), out);
    for (Object& child : object.children) CollectLists(child, out);
}

// Every property list; with `minimum`, only those holding at least that many properties.
std::vector<PropertyList> Lists(Object& root, std::size_t minimum = 0) {
    std::vector<PropertyList> all, out;
    CollectLists(root, all);
    for (PropertyList& list : all)
        if (list.properties->size() >= minimum) out.push_back(list);
    return out;
}

// A property with a collection value, where it is stored.
struct CollectionPlace {
    PropertyList list;
    std::size_t index;
    // A const place still gives a property that can be changed: const covers the pointer, not the
    // vector behind it.
    Property& property() const { return (*list.properties)[index]; }
    std::string Label() const { return list.label + "." + Narrow(property().name); }
};

std::vector<CollectionPlace> Collections(Object& root, std::size_t minimumItems = 0) {
    std::vector<CollectionPlace> out;
    for (PropertyList& list : Lists(root))
        for (std::size_t i = 0; i < list.properties->size(); ++i) {
            const Value& v = (*list.properties)[i].value;
            if (v.kind == Kind::Collection && v.items.size() >= minimumItems) out.push_back({list, i});
        }
    return out;
}

using Path = std::vector<std::size_t>;

// A path holds the child indexes from the root down: {} is the root, {1, 0} the first child of its
// second child. The one `path` is shared by the whole recursion, so each push is undone after the
// call. The root's empty path comes out first, and callers skip it by drawing from index 1.
void CollectPaths(const Object& object, Path& path, std::vector<Path>& out) {
    out.push_back(path);
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        path.push_back(i);
        CollectPaths(object.children[i], path, out);
        path.pop_back();
    }
}

std::vector<Path> Paths(const Object& root) {
    std::vector<Path> out;
    Path path;
    CollectPaths(root, path, out);
    return out;
}

// The path must fit the tree as it is now; no index is checked.
Object& At(Object& root, const Path& path) {
    Object* o = &root;
    for (std::size_t i : path) o = &o->children[i];
    return *o;
}

// A path starts with itself, so an object counts as lying under itself here.
bool StartsWith(const Path& path, const Path& prefix) {
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

void CollectNames(const Object& object, std::vector<std::wstring>& out) {
    out.push_back(object.name);
    for (const Object& child : object.children) CollectNames(child, out);
}

bool NameTaken(const Object& root, const std::wstring& name) {
    std::vector<std::wstring> names;
    CollectNames(root, names);
    for (const std::wstring& n : names)
        if (n == name) return true;
    return false;
}

// Adds a 9 until no object has the name: "ck1" becomes "ck19", or "ck199" if that is taken too.
// The comparison is exact, so a name differing only in case counts as free.
std::wstring FreshName(const Object& root, std::wstring base) {
    while (NameTaken(root, base)) base += L'9';
    return base;
}

// The pointers lead into the tree and must be used before it changes. A collection comes before
// the values inside its items.
void CollectValues(const std::vector<Property>& properties, std::vector<const Value*>& out) {
    for (const Property& p : properties) {
        out.push_back(&p.value);
        for (const CollectionItem& item : p.value.items) CollectValues(item.properties, out);
    }
}

void CollectValues(const Object& object, std::vector<const Value*>& out) {
    CollectValues(object.properties, out);
    for (const Object& child : object.children) CollectValues(child, out);
}

Value MakeValue(Kind kind) {
    Value v;
    v.kind = kind;
    return v;
}

// A value of `kind` made up rather than taken from the description.
Value Invented(Kind kind, RandomSource& random, const Object& root) {
    Value v = MakeValue(kind);
    switch (kind) {
    case Kind::Integer: {
        const std::int64_t choices[] = {0, -1, 1, 100000, INT_MAX, INT_MIN};
        v.integer = choices[random.Below(std::size(choices))];
        break;
    }
    case Kind::Identifier: {
        std::vector<std::wstring> names;
        CollectNames(root, names);
        // The names include the root's, so there is at least one to draw from. The array is filled
        // before a word is chosen, so a name is drawn even when another word wins.
        const std::wstring words[] = {L"True", L"False", L"clRed", names[random.Below(names.size())]};
        v.text = words[random.Below(std::size(words))];
        break;
    }
    case Kind::String: {
        // The length 3 keeps the zero character and the b after it; without it the text would end
        // at the a.
        const std::wstring texts[] = {L"", L"x", std::wstring(4000, L'W'), std::wstring(L"a\0b", 3)};
        v.text = texts[random.Below(std::size(texts))];
        break;
    }
    case Kind::Set: {
        const std::vector<std::wstring> sets[] = {{}, {L"loForceFocus"}, {L"fsBold", L"fsBold"}, {L"loMagic"}};
        v.members = sets[random.Below(std::size(sets))];
        break;
    }
    case Kind::Collection:
        // Either an empty collection or one with a single item that has no properties.
        if (random.OneIn(2)) v.items.emplace_back();
        break;
    }
    return v;
}

// Another value of `kind`: mostly one the description holds elsewhere, else an invented one.
Value ValueOfKind(Kind kind, RandomSource& random, const Object& root) {
    std::vector<const Value*> all, pool;
    CollectValues(root, all);
    for (const Value* v : all)
        if (v->kind == kind) pool.push_back(v);
    // The pool may hold the very value being replaced, so the result can equal it; SameKindValue
    // tries again for that reason. A copy is returned, which stays good when the caller then
    // overwrites part of the tree.
    if (!pool.empty() && !random.OneIn(4)) return *pool[random.Below(pool.size())];
    return Invented(kind, random, root);
}

Value OtherKindValue(const Value& current, RandomSource& random, const Object& root) {
    const Kind kinds[] = {Kind::Integer, Kind::Identifier, Kind::String, Kind::Set, Kind::Collection};
    Kind kind;
    // Redraws until the kind differs; four of the five kinds end the loop.
    do kind = kinds[random.Below(std::size(kinds))];
    while (kind == current.kind);
    return ValueOfKind(kind, random, root);
}

// Collections are compared by their number of items only, so two with equal counts but different
// contents pass as the same.
bool SameValue(const Value& a, const Value& b) {
    return a.kind == b.kind && a.integer == b.integer && a.text == b.text && a.members == b.members &&
           a.items.size() == b.items.size();
}

// Another value of the value's own kind: half the time an invented one (extremes, a long
// text, an unknown set member), else one the description holds elsewhere.
Value SameKindValue(const Value& current, RandomSource& random, const Object& root) {
    Value v = current;
    // v starts out equal to current, so at least one draw is made. After eight equal draws the
    // loop gives up and the value comes back unchanged. ValueOfKind may invent a value as well, so
    // invented ones come up in more than half of the draws.
    for (int attempt = 0; attempt < 8 && SameValue(v, current); ++attempt)
        v = random.OneIn(2) ? Invented(current.kind, random, root) : ValueOfKind(current.kind, random, root);
    return v;
}

// A component name for a reference: one that exists, one that does not, the owner of the
// reference, or the form.
std::wstring ReferenceName(const Object& root, const std::wstring& owner, RandomSource& random) {
    std::vector<std::wstring> names;
    CollectNames(root, names);
    switch (random.Below(4)) {
    case 0: return names[random.Below(names.size())];
    // For "ck1" this asks for "ck19", and FreshName lengthens it further if an object already has
    // that name.
    case 1: return FreshName(root, names[random.Below(names.size())] + L"9");
    case 2: return owner;
    default: return root.name;
    }
}

Value Identifier(std::wstring text) {
    Value v = MakeValue(Kind::Identifier);
    v.text = std::move(text);
    return v;
}

// Changes a copy of a collection: one item fewer, or one item property dropped, of
// another kind, or referring elsewhere.
std::string VaryCollection(Value& collection, const std::wstring& owner, RandomSource& random, const Object& root) {
    std::vector<CollectionItem>& items = collection.items;
    // An empty collection has no item to take away or change, so it gains one; the draws below
    // also need a size above 0.
    if (items.empty()) {
        items.emplace_back();
        return "with one empty item";
    }
    const std::size_t i = random.Below(items.size());
    const std::string item = "item " + std::to_string(i);
    std::vector<Property>& properties = items[i].properties;
    const int how = static_cast<int>(random.Below(4));
    // 0 drops the item, 1 drops one property, 2 changes a property's kind and 3 sets Control. An
    // item without properties has nothing for 1 or 2, so these drop the item as well, and the
    // property draw further down has a list that is not empty.
    if (how == 0 || (properties.empty() && how < 3)) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        return "without " + item;
    }
    if (how == 3) {
        const std::wstring name = ReferenceName(root, owner, random);
        // Only the first Control is redirected; a repeated one later in the item keeps its value.
        for (Property& p : properties)
            if (IsNamed(p, L"Control")) {
                p.value = Identifier(name);
                return "with " + item + "'s Control = " + Narrow(name);
            }
        // The zeros stand for line and column, as a made-up property has no place in a source
        // text.
        properties.push_back(Property{L"Control", Identifier(name), 0, 0});
        return "with Control = " + Narrow(name) + " added to " + item;
    }
    const std::size_t p = random.Below(properties.size());
    // Put together before the erase, after which index p would be another property or past the
    // end.
    const std::string what = item + "'s " + Narrow(properties[p].name);
    if (how == 1) {
        properties.erase(properties.begin() + static_cast<std::ptrdiff_t>(p));
        return "without " + what;
    }
    properties[p].value = OtherKindValue(properties[p].value, random, root);
    return "with " + what + " of another kind";
}

// The item comes by value, so a copy of an element of the same list is not disturbed when the
// insertion moves the storage. `at` may equal the size, which appends.
template <class T>
void InsertAt(std::vector<T>& list, std::size_t at, T item) {
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}
template <class T>
void EraseAt(std::vector<T>& list, std::size_t at) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string RepeatProperty(Object& root, RandomSource& random) {
    // A minimum of 1 leaves out empty lists, so the draw of a property has something to pick from.
    std::vector<PropertyList> lists = Lists(root, 1);
    if (lists.empty()) return {};
    PropertyList& list = lists[random.Below(lists.size())];
    const std::size_t i = random.Below(list.properties->size());
    Property copy = (*list.properties)[i];
    std::string note = "repeat " + list.label + "." + Narrow(copy.name);
    if (random.OneIn(2)) {
        copy.value =
            random.OneIn(2) ? OtherKindValue(copy.value, random, root) : SameKindValue(copy.value, random, root);
        note += " with another value";
    }
    // The copy lands behind the original, at i + 1 up to the end. With 3 properties and i = 1,
    // Below(2) gives 0 or 1, so the place is 2 or 3.
    InsertAt(*list.properties, i + 1 + random.Below(list.properties->size() - i), std::move(copy));
    return note;
}

std::string RepeatCollection(Object& root, RandomSource& random) {
    // Empty collections are candidates too; VaryCollection can give their copy an item.
    std::vector<CollectionPlace> places = Collections(root);
    if (places.empty()) return {};
    const CollectionPlace& place = places[random.Below(places.size())];
    Property copy = place.property();
    std::string note = "repeat " + place.Label();
    // Only the copy is varied, before it goes into the tree; the stored collection keeps its
    // items.
    if (random.OneIn(2)) note += " " + VaryCollection(copy.value, place.list.owner, random, root);
    std::vector<Property>& list = *place.list.properties;
    InsertAt(list, place.index + 1 + random.Below(list.size() - place.index), std::move(copy));
    return note;
}

std::string DropProperty(Object& root, RandomSource& random) {
    std::vector<PropertyList> lists = Lists(root, 1);
    if (lists.empty()) return {};
    PropertyList& list = lists[random.Below(lists.size())];
    const std::size_t i = random.Below(list.properties->size());
    // The name is read before the erase, since afterwards index i no longer leads to this
    // property.
    const std::string note = "drop " + list.label + "." + Narrow((*list.properties)[i].name);
    EraseAt(*list.properties, i);
    return note;
}

std::string RepeatOrDropItem(Object& root, RandomSource& random, bool repeat) {
    // Collections without items are left out, as there would be no item to draw.
    std::vector<CollectionPlace> places = Collections(root, 1);
    if (places.empty()) return {};
    const CollectionPlace& place = places[random.Below(places.size())];
    std::vector<CollectionItem>& items = place.property().value.items;
    const std::size_t i = random.Below(items.size());
    const std::string note = (repeat ? "repeat " : "drop ") + place.Label() + "[" + std::to_string(i) + "]";
    if (repeat)
        InsertAt(items, i + 1 + random.Below(items.size() - i), CollectionItem(items[i]));
    else
        EraseAt(items, i);
    return note;
}

std::string MoveProperty(Object& root, RandomSource& random) {
    std::vector<PropertyList> lists = Lists(root, 1);
    if (lists.empty()) return {};
    const PropertyList from = lists[random.Below(lists.size())];
    const std::size_t i = random.Below(from.properties->size());
    // Copied out first, because the erase destroys the stored property.
    Property moved = (*from.properties)[i];
    EraseAt(*from.properties, i);
    // Looked up again: the removal may have moved the lists that follow it.
    // The list it came from stays where it was: an object's, or an item's that was not moved.
    std::vector<PropertyList> targets;
    // The moved property is out of the tree by now, so lists inside its own collection are not
    // offered and it cannot land inside itself. The pointer comparison leaves out the list it came
    // from.
    for (PropertyList& list : Lists(root))
        if (list.properties != from.properties) targets.push_back(list);
    if (targets.empty()) {
        // Goes back to its old index, so that the empty note comes with an unchanged tree.
        InsertAt(*from.properties, i, std::move(moved));
        return {};
    }
    PropertyList& to = targets[random.Below(targets.size())];
    const std::string note = "move " + from.label + "." + Narrow(moved.name) + " to " + to.label;
    // The + 1 allows the place after the last property, and makes an empty list a possible target.
    InsertAt(*to.properties, random.Below(to.properties->size() + 1), std::move(moved));
    return note;
}

// Renames the object and all below it, checking against `root`, which does not hold the copy yet.
// Two objects of one name inside the copy therefore get the same new name. Properties are left
// alone, so references in the copy still use the old names.
void Rename(Object& object, const Object& root, const std::wstring& suffix) {
    object.name = FreshName(root, object.name + suffix);
    for (Object& child : object.children) Rename(child, root, suffix);
}

std::string DuplicateObject(Object& root, RandomSource& random) {
    std::vector<Path> paths = Paths(root);
    // A single path means that only the root exists, and it has no parent to hold a second copy.
    if (paths.size() < 2) return {};
    const Path path = paths[1 + random.Below(paths.size() - 1)];
    Object copy = At(root, path);
    std::string note = "duplicate " + Narrow(copy.name);
    if (random.OneIn(2)) {
        Rename(copy, root, L"copy");
        note += " as " + Narrow(copy.name);
    }
    // Cutting the last index gives the parent's path; a path drawn from index 1 on has at least
    // one index to cut.
    Object& parent = At(root, Path(path.begin(), path.end() - 1));
    InsertAt(parent.children, random.Below(parent.children.size() + 1), std::move(copy));
    return note;
}

std::string NestObject(Object& root, RandomSource& random) {
    std::vector<Path> paths = Paths(root);
    if (paths.size() < 2) return {};
    const Path moved = paths[1 + random.Below(paths.size() - 1)];
    const Path parent(moved.begin(), moved.end() - 1);
    std::vector<Path> targets;
    // Leaves out the moved object and all beneath it, which would put it inside itself, and its
    // present parent, where it would not be nested anywhere new.
    for (const Path& p : paths)
        if (!StartsWith(p, moved) && p != parent) targets.push_back(p);
    if (targets.empty()) return {};
    Path target = targets[random.Below(targets.size())];
    Object object = At(root, moved);
    Object& into = At(root, target);
    // Written before the erase, which may shift the object that `into` refers to.
    const std::string note = "nest " + Narrow(object.name) + " in " + Narrow(into.name);
    EraseAt(At(root, parent).children, moved.back());
    // The removal shifts the later siblings of the moved object, and what is under them.
    if (target.size() > parent.size() && StartsWith(target, parent) && target[parent.size()] > moved.back())
        --target[parent.size()];
    // Found again by its path, as `into` may no longer refer to the target. Moving {0} into {2,
    // 1}: the parent is {}, and 2 is above 0, so the target has become {1, 1}.
    Object& destination = At(root, target);
    InsertAt(destination.children, random.Below(destination.children.size() + 1), std::move(object));
    return note;
}

std::string SwapReference(Object& root, RandomSource& random) {
    struct Slot {
        PropertyList list;
        std::size_t index;
    };
    std::vector<Slot> slots;
    for (PropertyList& list : Lists(root))
        for (std::size_t i = 0; i < list.properties->size(); ++i) {
            const Property& p = (*list.properties)[i];
            if (IsNamed(p, L"Control") || IsNamed(p, L"ActiveControl")) slots.push_back({list, i});
        }
    if (slots.empty()) {
        // The form's active control is a reference too, though the real window stores none.
        const std::wstring name = ReferenceName(root, root.name, random);
        InsertAt(root.properties, random.Below(root.properties.size() + 1),
                 Property{L"ActiveControl", Identifier(name), 0, 0});
        return "add " + Narrow(root.name) + ".ActiveControl = " + Narrow(name);
    }
    Slot& slot = slots[random.Below(slots.size())];
    const std::wstring name = ReferenceName(root, slot.list.owner, random);
    Property& p = (*slot.list.properties)[slot.index];
    // Whatever kind of value was there, it becomes an identifier; the property's name and place
    // stay.
    p.value = Identifier(name);
    return "refer " + slot.list.label + "." + Narrow(p.name) + " to " + Narrow(name);
}

// Gives one property anywhere a value of another kind, or another of its own kind.
std::string ChangeValue(Object& root, RandomSource& random, bool otherKind) {
    std::vector<PropertyList> lists = Lists(root, 1);
    if (lists.empty()) return {};
    PropertyList& list = lists[random.Below(lists.size())];
    Property& p = (*list.properties)[random.Below(list.properties->size())];
    // The new value is built in full before it replaces the old one, which may itself be in the
    // pool. SameKindValue can return an equal value, and the note is the same then.
    p.value = otherKind ? OtherKindValue(p.value, random, root) : SameKindValue(p.value, random, root);
    return "give " + list.label + "." + Narrow(p.name) + (otherKind ? " a value of another kind" : " another value");
}

std::string ReorderItems(Object& root, RandomSource& random) {
    // OtherIndex needs two items to find a different one.
    std::vector<CollectionPlace> places = Collections(root, 2);
    if (places.empty()) return {};
    const CollectionPlace& place = places[random.Below(places.size())];
    std::vector<CollectionItem>& items = place.property().value.items;
    // a is drawn before b, since b's draw is taken relative to it.
    const std::size_t a = random.Below(items.size()), b = OtherIndex(random, items.size(), a);
    std::swap(items[a], items[b]);
    return "swap items " + std::to_string(a) + " and " + std::to_string(b) + " of " + place.Label();
}

std::string ReorderProperties(Object& root, RandomSource& random) {
    std::vector<PropertyList> lists = Lists(root, 2);
    if (lists.empty()) return {};
    std::vector<Property>& list = *lists[random.Below(lists.size())].properties;
    const std::size_t a = random.Below(list.size()), b = OtherIndex(random, list.size(), a);
    std::swap(list[a], list[b]);
    // After the swap list[b] holds what was at a, so the note names the property from a first.
    return "swap " + Narrow(list[b].name) + " and " + Narrow(list[a].name);
}

std::string ReorderObjects(Object& root, RandomSource& random) {
    std::vector<Path> parents;
    for (const Path& p : Paths(root))
        if (At(root, p).children.size() >= 2) parents.push_back(p);
    if (parents.empty()) return {};
    std::vector<Object>& children = At(root, parents[random.Below(parents.size())]).children;
    const std::size_t a = random.Below(children.size()), b = OtherIndex(random, children.size(), a);
    // Whole objects change places, with everything inside them.
    std::swap(children[a], children[b]);
    return "swap objects " + Narrow(children[b].name) + " and " + Narrow(children[a].name);
}

}  // namespace

std::vector<Mutation> TreeMutator::Pick(RandomSource& random, int count) {
    std::vector<Mutation> out;
    for (int i = 0; i < count; ++i) {
        const auto kind = static_cast<MutationKind>(random.Below(kKindCount));
        // Every mutation carries its own seed, so leaving one out of the list does not alter the
        // seeds of the others. TreeShrinker::UndoMutations builds on this.
        out.push_back({kind, random.Next()});
    }
    return out;
}

std::string TreeMutator::Apply(Object& tree, const Mutation& mutation) {
    RandomSource random(mutation.seed);
    switch (mutation.kind) {
    case MutationKind::kRepeatProperty: return RepeatProperty(tree, random);
    case MutationKind::kRepeatCollection: return RepeatCollection(tree, random);
    case MutationKind::kDropProperty: return DropProperty(tree, random);
    case MutationKind::kRepeatItem: return RepeatOrDropItem(tree, random, true);
    case MutationKind::kDropItem: return RepeatOrDropItem(tree, random, false);
    case MutationKind::kMoveProperty: return MoveProperty(tree, random);
    case MutationKind::kDuplicateObject: return DuplicateObject(tree, random);
    case MutationKind::kNestObject: return NestObject(tree, random);
    case MutationKind::kSwapReference: return SwapReference(tree, random);
    case MutationKind::kChangeKind: return ChangeValue(tree, random, true);
    case MutationKind::kChangeValue: return ChangeValue(tree, random, false);
    case MutationKind::kReorderItems: return ReorderItems(tree, random);
    case MutationKind::kReorderProperties: return ReorderProperties(tree, random);
    case MutationKind::kReorderObjects: return ReorderObjects(tree, random);
    }
    // Reached only with a kind that is none of the enumerators; it reads as a change that found no
    // place.
    return {};
}

// Works on its own copy of the tree. Each mutation sees the result of those before it, so their
// order matters, and one note is added per mutation, also for one that changed nothing.
Object TreeMutator::ApplyAll(Object tree, const std::vector<Mutation>& mutations, std::vector<std::string>* notes) {
    for (const Mutation& m : mutations) {
        std::string note = Apply(tree, m);
        if (notes) notes->push_back(note.empty() ? "(nothing to change for this kind)" : std::move(note));
    }
    return tree;
}

}  // namespace tests
