/*
 * Reads bounded integers and font settings from description values. AddFont adds one handler for
 * each font attribute; a handler fetches the component's font, converts the value, sets it and
 * then calls afterSet. Values out of range are reported through the ReadContext.
 */
#include "framework/base/properties.h"

#include "framework/base/font.h"
#include "framework/base/text.h"

namespace ff {

using description::Value;

int AsBoundedInteger(const Value& v, ReadContext& ctx, Between bound) {
    const int value = AsInteger(v, ctx);
    if (value < bound.minimum || value > bound.maximum) ctx.Fail(bound.failure);
    return value;
}

namespace {
// A character set's name (ANSI_CHARSET...) or its number, 0 to 255.
int AsCharset(const Value& v, ReadContext& ctx) {
    if (v.kind == Value::Kind::Identifier) {
        if (const std::optional<int> charset = CharsetFromName(v.text)) return *charset;
    } else if (v.kind == Value::Kind::Integer) {
        // TFont::Handle casts the set to a BYTE, where 256 would wrap to 0, ANSI_CHARSET.
        if (const int charset = AsInteger(v, ctx); charset >= 0 && charset <= 255) return charset;
    }
    // Unknown names and out-of-range numbers fall through to here as well as values of another
    // kind.
    ctx.Fail(L"expected a character set but found " + DescribeValue(v));
}
}  // namespace

template <>
void PropertyTable::AddFont(const std::wstring& prefix, Effect effect, std::function<TFont&(TComponent&)> font,
                            std::function<void(TComponent&)> afterSet) {
    using SetFont = void (*)(TFont&, const Value&, ReadContext&);
    // The font's colour is the text's colour, judged with the other colours.
    auto add = [&](const wchar_t* name, SetFont set) {
        // With prefix Font and effect kFont, Font.Color is filed under kColor; any other effect
        // passed in applies to Color too.
        const Effect own = effect == Effect::kFont && std::wstring_view(name) == L"Color" ? Effect::kColor : effect;
        Add(prefix + L"." + name, own, [font, afterSet, set](TComponent& c, const Value& v, ReadContext& ctx) {
            set(font(c), v, ctx);
            // Runs after the font holds the new value; a conversion that throws skips it.
            afterSet(c);
        });
    };
    add(L"Name", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetName(AsString(v, ctx)); });
    add(L"Height",
        [](TFont& f, const Value& v, ReadContext& ctx) { f.SetHeight(AsBoundedInteger(v, ctx, kFontHeight)); });
    add(L"Charset", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetCharset(AsCharset(v, ctx)); });
    add(L"Color", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetColor(AsColor(v, ctx)); });
    add(L"Style", [](TFont& f, const Value& v, ReadContext& ctx) {
        // The names stand in the order of the TFontStyle bits 1, 2, 4 and 8.
        f.SetStyle(AsSet(v, ctx, {L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut"}));
    });
}

}  // namespace ff
