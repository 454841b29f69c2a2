/*
 * Tracks which stored property is being applied, so that a failure can name its place, and queues
 * references to components that may not exist yet. AddFixup stamps the current place and owner on
 * each queued entry.
 */
#include "framework/read_context.h"

#include "core/description_words.h"
#include "core/exceptions.h"
#include "framework/text.h"

namespace ff {

using description::Value;

// Leaves the owner and its property alone, so references queued inside a collection item still
// belong to the outer property and are superseded with it.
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
    // Must run before the new value is applied, or it would also mark the references that value
    // queues.
    for (Fixup& f : fixups_)
        if (f.owner == owner_ && SameText(f.ownerProperty, ownerProperty_)) f.superseded = true;
    Enter(std::move(objectName), property);
}

void ReadContext::Fail(const std::wstring& what) const {
    throw EReadError(L"Error reading " + description::ShortenForMessage(objectName_) + L"." +
                     description::ShortenForMessage(propertyName_) + L" at " + description::TextPlace(line_, column_) +
                     L": " + what);
}

void ReadContext::AddFixup(const Value& reference, std::function<void(TComponent*)> assign) {
    if (reference.kind != Value::Kind::Identifier)
        Fail(L"expected the name of a component but found " + DescribeValue(reference));
    fixups_.push_back(
        Fixup{reference.text, objectName_, propertyName_, line_, column_, std::move(assign), owner_, ownerProperty_});
}

// A temporary context lends its place to Fail, so both share one wording.
void ReadContext::FailAt(const Place& place, const std::wstring& what) {
    ReadContext context;
    context.objectName_ = place.objectName;
    context.propertyName_ = place.propertyName;
    context.line_ = place.line;
    context.column_ = place.column;
    context.Fail(what);
}

}  // namespace ff
