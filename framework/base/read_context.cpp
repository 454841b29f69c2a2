/*
 * Holds the place that failures name, and queues the work that must wait until the description is
 * read. For each stored property BeginProperty comes first: it settles which fixups belong to
 * which value, then calls Enter. The setter may then move the place with Enter and queue work
 * through AddFixup and AfterResolving, which copy the place because later properties overwrite it.
 */
#include "framework/base/read_context.h"

#include "core/description/words.h"
#include "core/exceptions.h"
#include "framework/base/text.h"

namespace ff {

using description::Value;

void ReadContext::Enter(std::wstring objectName, const description::Property& property) {
    objectName_ = std::move(objectName);
    propertyName_ = property.name;
    line_ = property.line;
    column_ = property.column;
}

bool ReadContext::StoredPropertyOrder::operator()(const StoredProperty& a, const StoredProperty& b) const {
    // std::less orders pointers to unrelated objects, which the built-in < does not guarantee.
    if (a.owner != b.owner) return std::less<>()(a.owner, b.owner);
    return CompareText(a.name, b.name) < 0;
}

void ReadContext::BeginProperty(const TComponent& component, std::wstring objectName,
                                const description::Property& property) {
    // Closes the previous property's range before the lookup, as that property may be the one now
    // repeated. If it queued fixups 3 and 4, its range goes from {3, 3} to {3, 5}; a repeat marks
    // both and starts again at {5, 5}.
    if (current_) current_->end = fixups_.size();
    auto [last, first] = lastValues_.try_emplace(StoredProperty{&component, property.name});
    if (!first)
        for (std::size_t i = last->second.begin; i < last->second.end; ++i) fixups_[i].superseded = true;
    last->second = FixupRange{fixups_.size(), fixups_.size()};
    // Stays valid as lastValues_ grows, since std::map does not move its elements on insertion.
    current_ = &last->second;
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
    fixups_.push_back(Fixup{reference.text, objectName_, propertyName_, line_, column_, std::move(assign)});
}

void ReadContext::AfterResolving(std::function<void()> step) {
    resolvedSteps_.push_back(Resolved{CurrentPlace(), std::move(step)});
}

void ReadContext::FailAt(const Place& place, const std::wstring& what) {
    // A temporary context carries the kept place, so both kinds of failure share one message
    // format.
    ReadContext context;
    context.objectName_ = place.objectName;
    context.propertyName_ = place.propertyName;
    context.line_ = place.line;
    context.column_ = place.column;
    context.Fail(what);
}

}  // namespace ff
