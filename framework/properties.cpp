/*
 * Keeps the settable properties of a class as entries of name, effect and setter, chained to the
 * parent class's table. Searches start at the class's own entries and move up, so a nearer entry
 * hides an inherited one of the same name.
 */
#include "framework/properties.h"

#include "framework/font.h"
#include "framework/text.h"

namespace ff {

using description::Value;

// Duplicates are not checked: within one table the entry added first is the one Find returns.
PropertyTable& PropertyTable::Add(std::wstring name, Effect effect, PropertySetter setter) {
    entries_.push_back({std::move(name), effect, std::move(setter)});
    return *this;
}

// The result points into the table's entries, so do not hold it across an Add.
const PropertySetter* PropertyTable::Find(std::wstring_view name) const {
    for (const PropertyTable* t = this; t; t = t->parent_)
        for (const Entry& e : t->entries_)
            if (SameText(e.name, name)) return &e.setter;
    return nullptr;
}

// An entry is visited only if Find, started from this table, arrives at that very entry; hidden
// ancestors' entries are thereby skipped.
void PropertyTable::ForEach(const std::function<void(const std::wstring& name, Effect effect)>& visit) const {
    for (const PropertyTable* t = this; t; t = t->parent_)
        for (const Entry& e : t->entries_)
            if (Find(e.name) == &e.setter) visit(e.name, e.effect);
}

namespace {
// A character set's name (ANSI_CHARSET...) or its number, 0 to 255.
int AsCharset(const Value& v, ReadContext& ctx) {
    // The integer 256 leaves ok false and fails with the same message as a value of the wrong
    // kind.
    bool ok = v.kind == Value::Kind::Identifier;
    int charset = ok ? CharsetFromName(v.text, ok) : 0;
    if (!ok && v.kind == Value::Kind::Integer) {
        charset = AsInteger(v, ctx);
        ok = charset >= 0 && charset <= 255;
    }
    if (!ok) ctx.Fail(L"expected a character set but found " + DescribeValue(v));
    return charset;
}
}  // namespace

void PropertyTable::AddFont(const std::wstring& prefix, Effect effect, std::function<TFont&(TComponent&)> font,
                            std::function<void(TComponent&)> afterSet) {
    using SetFont = void (*)(TFont&, const Value&, ReadContext&);
    // The font's colour is the text's colour, judged with the other colours.
    auto add = [&](const wchar_t* name, SetFont set) {
        // With prefix Font and kFont, Font.Name keeps kFont while Font.Color gets kColor; an
        // effect other than kFont is kept for all five.
        const Effect own = effect == Effect::kFont && std::wstring_view(name) == L"Color" ? Effect::kColor : effect;
        // The callables are captured by copy because the setter outlives this call. afterSet runs
        // after each single property, and not when the conversion throws.
        Add(prefix + L"." + name, own, [font, afterSet, set](TComponent& c, const Value& v, ReadContext& ctx) {
            set(font(c), v, ctx);
            afterSet(c);
        });
    };
    add(L"Name", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetName(AsString(v, ctx)); });
    add(L"Height", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetHeight(AsInteger(v, ctx)); });
    add(L"Charset", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetCharset(AsCharset(v, ctx)); });
    add(L"Color", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetColor(AsColor(v, ctx)); });
    // Bits follow the position in this list, so reordering the names changes the value SetStyle
    // receives.
    add(L"Style", [](TFont& f, const Value& v, ReadContext& ctx) {
        f.SetStyle(AsSet(v, ctx, {L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut"}));
    });
}

}  // namespace ff
