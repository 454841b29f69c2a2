// Per-class tables of the properties a stored description may set. Each published property
// is one line of its class's table, made by a typed helper that names the property, what
// sets it (a member function or a data member of the class, from which the class is
// deduced) and, where the type needs them, the names its values may take. A table lists the
// class's own properties first, as its header declares them, then those of its base class
// that it publishes.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/description/tree.h"
#include "core/description/words.h"
#include "framework/base/property_values.h"
#include "framework/base/read_context.h"
#include "framework/base/text.h"

namespace ff {

class TComponent;
class TFont;

// Sets one property of a `Target` (a component, or an item of a component's collection)
// from its stored value.
template <class Target>
using SetterOf = std::function<void(Target& target, const description::Value& value, ReadContext& ctx)>;
using PropertySetter = SetterOf<TComponent>;

// The range an integer property takes, and the failure that says so.
struct Between {
    int minimum, maximum;
    const wchar_t* failure;
};

// The smallest value an integer property takes, and the failure that says so.
struct AtLeast {
    int minimum;
    const wchar_t* failure;
    constexpr operator Between() const { return {minimum, std::numeric_limits<int>::max(), failure}; }
};

constexpr Between kPosition{-32768, 32767, L"a position must lie between -32768 and 32767"};
constexpr Between kSize{0, 32767, L"a size must lie between 0 and 32767"};
// A character of 2048 pixels is twice as tall as a common screen, and every size that
// follows the font (an edit box's line, a check box's caption) stays well inside the
// system's coordinates; far beyond it the system's measurements give way (past 65535 it
// measures a character 1 pixel high) and one character takes megabytes to draw.
constexpr Between kFontHeight{-2048, 2048, L"a font height must lie between -2048 and 2048"};

// The value, checked against `bound`: a stored value the class cannot honour fails the
// load rather than being taken and then shown otherwise.
int AsBoundedInteger(const description::Value& v, ReadContext& ctx, Between bound);

// What a property visibly does: the effect the tests' whole-window oracle judges it by
// (tests/support/window_oracle.h). kIgnored: read and checked, with no effect, for a reason
// the README gives.
enum class Effect {
    kBounds,       // the window's place and size in its parent
    kClientSize,   // the form's client area
    kScaling,      // the load-time scaling: fonts and bounds
    kPlacement,    // where the form's window is placed
    kWindowState,  // normal, minimized or maximized once shown
    kVisible,      // WS_VISIBLE
    kEnabled,      // WS_DISABLED
    kTabStop,      // WS_TABSTOP
    kTabOrder,     // the first focus follows the tab order
    kFirstFocus,   // the control given the focus on first activation
    kText,         // WM_GETTEXT
    kFont,         // WM_GETFONT: face, height, weight, style, character set
    kColor,        // the form's background, what WM_CTLCOLOR* answers
    kFittedSize,   // a size that follows the text or the font
    kSelection,    // the text selected when an edit box is entered
    kReadOnly,     // ES_READONLY
    kMaxLength,    // EM_GETLIMITTEXT
    kBorder,       // SS_SUNKEN, WS_BORDER
    kAlignment,    // SS_LEFT, SS_RIGHT, SS_CENTER
    kCheckState,   // BM_GETCHECK
    kToggle,       // what a click does to the check state
    kLink,         // the enabled state of the linked controls
    kIgnored,
};

// The table of a class of `Target`: a component class (PropertyTable), whose table extends
// its base class's, or the items of a collection.
template <class Target>
class PropertyTableOf {
    using PropertyTable = PropertyTableOf;
    using PropertySetter = SetterOf<Target>;

public:
    explicit PropertyTableOf(const PropertyTableOf* parent = nullptr) : parent_(parent) {}

    PropertyTable& Add(std::wstring name, Effect effect, PropertySetter setter) {
        entries_.push_back({std::move(name), effect, std::move(setter)});
        return *this;
    }
    // Looks the name up in this class and then in its ancestors. A component's property is
    // found by its name in any case; an item's only by its name exactly as the line gives it.
    const PropertySetter* Find(std::wstring_view name) const {
        for (const PropertyTableOf* t = this; t; t = t->parent_)
            for (const Entry& e : t->entries_)
                if (std::is_same_v<Target, TComponent> ? SameText(e.name, name) : e.name == name) return &e.setter;
        return nullptr;
    }
    // Every property the class reads, its own first, then those it inherits and does not
    // replace.
    void ForEach(const std::function<void(const std::wstring& name, Effect effect)>& visit) const {
        for (const PropertyTableOf* t = this; t; t = t->parent_)
            for (const Entry& e : t->entries_)
                if (Find(e.name) == &e.setter) visit(e.name, e.effect);
    }

    template <class C, class M>
    PropertyTable& Boolean(std::wstring name, Effect effect, M C::*set) {
        return Converted(std::move(name), effect, set, &AsBoolean);
    }
    // Every integer property is bounded: a stored value the class cannot honour fails the
    // load rather than being taken and then shown otherwise.
    template <class C, class M>
    PropertyTable& Integer(std::wstring name, Effect effect, M C::*set, Between bound) {
        return Add(std::move(name), effect, [set, bound](Target& t, const description::Value& v, ReadContext& ctx) {
            Store(t, set, AsBoundedInteger(v, ctx, bound));
        });
    }
    // The same for a setter that also keeps where the value was stored, for a failure that
    // can only be found once the whole description has been read.
    template <class C>
    PropertyTable& PlacedInteger(std::wstring name, Effect effect, void (C::*set)(int, const ReadContext::Place&),
                                 Between bound) {
        return Add(std::move(name), effect, [set, bound](Target& t, const description::Value& v, ReadContext& ctx) {
            (static_cast<C&>(t).*set)(AsBoundedInteger(v, ctx, bound), ctx.CurrentPlace());
        });
    }
    // The values are the enumeration's names in declaration order.
    template <class C, class M>
    PropertyTable& Enumeration(std::wstring name, Effect effect, M C::*set, std::vector<const wchar_t*> names) {
        using E = typename Stored<M>::Type;
        static_assert(std::is_enum_v<E>, "an enumeration property sets an enumeration");
        return Add(std::move(name), effect,
                   [set, names = std::move(names)](Target& t, const description::Value& v, ReadContext& ctx) {
                       Store(t, set, static_cast<E>(AsEnumIndex(v, ctx, names)));
                   });
    }
    // A set of the identifiers in `names`, as bits by position in `names`.
    template <class C, class M>
    PropertyTable& Set(std::wstring name, Effect effect, M C::*set, std::vector<const wchar_t*> names) {
        return Add(std::move(name), effect,
                   [set, names = std::move(names)](Target& t, const description::Value& v, ReadContext& ctx) {
                       Store(t, set, AsSet(v, ctx, names));
                   });
    }
    template <class C, class M>
    PropertyTable& String(std::wstring name, Effect effect, M C::*set) {
        return Converted(std::move(name), effect, set, &AsString);
    }
    template <class C, class M>
    PropertyTable& Color(std::wstring name, Effect effect, M C::*set) {
        return Converted(std::move(name), effect, set, &AsColor);
    }
    // A reference to another component of the description, assigned once all of them
    // exist; one of the wrong class fails with `wrongClass`.
    template <class C, class M>
    PropertyTable& Reference(std::wstring name, Effect effect, M C::*set, const wchar_t* wrongClass) {
        using Referred = std::remove_pointer_t<typename Stored<M>::Type>;
        return Add(std::move(name), effect,
                   [set, wrongClass](Target& t, const description::Value& v, ReadContext& ctx) {
                       ctx.AddFixup(v, [&t, set, wrongClass, &ctx](TComponent* component) {
                           auto* target = dynamic_cast<Referred*>(component);
                           if (!target) ctx.Fail(wrongClass);
                           Store(t, set, target);
                       });
                   });
    }
    // "<prefix>.Name", "<prefix>.Height", "<prefix>.Charset", "<prefix>.Color" and
    // "<prefix>.Style" of a font of the class; `afterSet` runs after each of them.
    template <class C>
    PropertyTable& Font(const std::wstring& prefix, Effect effect, TFont& (C::*font)(),
                        std::type_identity_t<void (*)(C&)> afterSet = nullptr) {
        AddFont(
            prefix, effect, [font](Target& t) -> TFont& { return (static_cast<C&>(t).*font)(); },
            [afterSet](Target& t) {
                if (afterSet) afterSet(static_cast<C&>(t));
            });
        return *this;
    }
    // `Name = <item ... end ...>`: the list is emptied and filled again as one batch, which
    // takes in the items' references too and so ends once every reference of the description
    // is resolved: its owner hears of the change once, at the end, however many items the
    // list holds. Each stored property of an item is
    // a line of `itemProperties`, the items' own table; the items are named
    // "<object>.<Name>[i]" in failures.
    template <class C, class List, class Item>
    PropertyTable& Collection(std::wstring name, Effect effect, List& (C::*list)(),
                              const PropertyTableOf<Item>& itemProperties) {
        return Add(name, effect,
                   [name, list, &itemProperties](Target& t, const description::Value& v, ReadContext& ctx) {
                       if (v.kind != description::Value::Kind::Collection)
                           ctx.Fail(L"expected a collection of items but found " + DescribeValue(v));
                       List& items = (static_cast<C&>(t).*list)();
                       items.BeginUpdate();
                       try {
                           items.Clear();
                           const std::wstring prefix = ctx.ObjectName() + L"." + name + L"[";
                           for (std::size_t i = 0; i < v.items.size(); ++i) {
                               Item* item = items.Add();
                               const std::wstring itemName = prefix + std::to_wstring(i) + L"]";
                               for (const description::Property& p : v.items[i].properties) {
                                   ctx.Enter(itemName, p);
                                   const SetterOf<Item>* setter = itemProperties.Find(p.name);
                                   if (!setter) ctx.Fail(L"property does not exist");
                                   (*setter)(*item, p.value, ctx);
                               }
                           }
                           ctx.AfterResolving([&items] { items.EndUpdate(); });
                       } catch (...) {
                           items.EndUpdate();
                           throw;
                       }
                   });
    }
    // A property the class reads, checking its value with `check`, and does nothing with.
    template <class Check>
    PropertyTable& Ignored(std::wstring name, Check check) {
        return Add(std::move(name), Effect::kIgnored,
                   [check](Target&, const description::Value& v, ReadContext& ctx) { check(v, ctx); });
    }

private:
    // A property whose value `convert` reads, and `set` takes as it is.
    template <class C, class M, class Convert>
    PropertyTable& Converted(std::wstring name, Effect effect, M C::*set, Convert convert) {
        return Add(std::move(name), effect, [set, convert](Target& t, const description::Value& v, ReadContext& ctx) {
            Store(t, set, convert(v, ctx));
        });
    }

    // The type a setter takes: a member function's parameter or a data member's type.
    template <class M>
    struct Stored {
        using Type = M;
    };
    template <class R, class A>
    struct Stored<R(A)> {
        using Type = std::remove_cvref_t<A>;
    };

    template <class C, class M, class V>
    static void Store(Target& target, M C::*set, V&& value) {
        C& object = static_cast<C&>(target);
        if constexpr (std::is_function_v<M>)
            (object.*set)(std::forward<V>(value));
        else
            object.*set = std::forward<V>(value);
    }

    // Defined for component classes alone.
    void AddFont(const std::wstring& prefix, Effect effect, std::function<TFont&(Target&)> font,
                 std::function<void(Target&)> afterSet);

    const PropertyTableOf* parent_;
    struct Entry {
        std::wstring name;
        Effect effect;
        PropertySetter setter;
    };
    std::vector<Entry> entries_;
};

using PropertyTable = PropertyTableOf<TComponent>;
template <>
void PropertyTable::AddFont(const std::wstring& prefix, Effect effect, std::function<TFont&(TComponent&)> font,
                            std::function<void(TComponent&)> afterSet);

}  // namespace ff
