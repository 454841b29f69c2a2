#include "framework/properties.h"

#include <climits>

#include "core/exceptions.h"
#include "framework/text.h"

namespace ff {

using description::DescribeValue;
using description::Value;

void ReadContext::Enter(std::wstring objectName, const description::Property& property) {
    objectName_ = std::move(objectName);
    propertyName_ = property.name;
    line_ = property.line;
    column_ = property.column;
}

void ReadContext::BeginProperty(const TComponent& component, std::wstring objectName,
                                const description::Property& property) {
    owner_ = &component;
    ownerProperty_ = property.name;
    for (Fixup& f : fixups_)
        if (f.owner == owner_ && SameText(f.ownerProperty, ownerProperty_)) f.superseded = true;
    Enter(std::move(objectName), property);
}

void ReadContext::Fail(const std::wstring& what) const {
    throw EReadError(L"Error reading " + objectName_ + L"." + propertyName_ + L" at " +
                     description::TextPlace(line_, column_) + L": " + what);
}

void ReadContext::AddFixup(const Value& reference, std::function<void(TComponent*)> assign) {
    if (reference.kind != Value::Kind::Identifier)
        Fail(L"expected the name of a component but found " + DescribeValue(reference));
    fixups_.push_back(Fixup{reference.text, objectName_, propertyName_, line_, column_,
                            std::move(assign), owner_, ownerProperty_});
}

const PropertySetter* PropertyTable::Find(std::wstring_view name) const {
    for (const PropertyTable* t = this; t; t = t->parent_)
        for (const auto& [n, setter] : t->entries_)
            if (SameText(n, name)) return &setter;
    return nullptr;
}

int AsInteger(const Value& v, ReadContext& ctx) {
    if (v.kind != Value::Kind::Integer) ctx.Fail(L"expected an integer but found " + DescribeValue(v));
    if (v.integer < INT_MIN || v.integer > INT_MAX) ctx.Fail(L"integer out of range");
    return static_cast<int>(v.integer);
}

bool AsBoolean(const Value& v, ReadContext& ctx) {
    if (v.kind == Value::Kind::Identifier) {
        if (SameText(v.text, L"True")) return true;
        if (SameText(v.text, L"False")) return false;
    }
    ctx.Fail(L"expected True or False but found " + DescribeValue(v));
}

std::wstring AsString(const Value& v, ReadContext& ctx) {
    if (v.kind != Value::Kind::String) ctx.Fail(L"expected a string but found " + DescribeValue(v));
    return v.text;
}

namespace {
std::wstring JoinNames(const std::vector<const wchar_t*>& names) {
    std::wstring s;
    for (auto* n : names) s += (s.empty() ? L"" : L", ") + std::wstring(n);
    return s;
}
}  // namespace

int AsEnumIndex(const Value& v, ReadContext& ctx, const std::vector<const wchar_t*>& names) {
    if (v.kind == Value::Kind::Identifier)
        for (size_t i = 0; i < names.size(); ++i)
            if (SameText(v.text, names[i])) return static_cast<int>(i);
    ctx.Fail(L"expected one of " + JoinNames(names) + L" but found " + DescribeValue(v));
}

unsigned AsSet(const Value& v, ReadContext& ctx, const std::vector<const wchar_t*>& names) {
    if (v.kind != Value::Kind::Set) ctx.Fail(L"expected a set but found " + DescribeValue(v));
    unsigned bits = 0;
    for (const auto& m : v.members) {
        size_t i = 0;
        while (i < names.size() && !SameText(m, names[i])) ++i;
        if (i == names.size())
            ctx.Fail(L"set member " + m + L" is not one of " + JoinNames(names));
        bits |= 1u << i;
    }
    return bits;
}

}  // namespace ff
