// What the reader knows while it applies one stored property: where it is, and the
// references it must resolve once the whole description has been read. A failed
// conversion names the object, the property and the place in the text.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/description/tree.h"

namespace ff {

class TComponent;

class ReadContext {
public:
    struct Fixup {
        std::wstring target;  // component name the property refers to
        std::wstring objectName, propertyName;
        int line = 0, column = 0;
        std::function<void(TComponent*)> assign;
        // A later value of the same property replaced the one that queued it: the name is
        // still looked up, so a missing component is refused wherever it is named, but
        // nothing is assigned. Its `assign` may point into sub-objects that the later value
        // freed (a collection read again frees the items the earlier read made).
        bool superseded = false;
    };

    // Starts applying one stored property of `component`. The last stored value holds: the
    // fixups that an earlier value of the same property queued are superseded.
    void BeginProperty(const TComponent& component, std::wstring objectName, const description::Property& property);
    // Moves to a place inside the current property (an item of a collection, say).
    void Enter(std::wstring objectName, const description::Property& property);

    // Raises EReadError naming the current object, property and place.
    [[noreturn]] void Fail(const std::wstring& what) const;

    // Defers an assignment until every component of the description exists.
    void AddFixup(const description::Value& reference, std::function<void(TComponent*)> assign);
    std::vector<Fixup>& Fixups() { return fixups_; }

    // Where the current property is stored, kept by a value that can only be judged once the
    // whole description has been read (a bound that scaling carries too far): its failure
    // then still names the place.
    struct Place {
        std::wstring objectName, propertyName;
        int line = 0, column = 0;
    };
    Place CurrentPlace() const { return {objectName_, propertyName_, line_, column_}; }
    // Raises EReadError naming a place kept earlier.
    [[noreturn]] static void FailAt(const Place& place, const std::wstring& what);

    // A step that waits until every reference is resolved (the end of a batch of changes
    // that the references belong to), with the place of the property that queued it.
    struct Resolved {
        Place place;
        std::function<void()> step;
    };
    // Queues `step`, to run after the references queued before it and all later ones.
    void AfterResolving(std::function<void()> step);
    std::vector<Resolved>& ResolvedSteps() { return resolvedSteps_; }

    const std::wstring& ObjectName() const { return objectName_; }
    const std::wstring& PropertyName() const { return propertyName_; }

private:
    std::wstring objectName_, propertyName_;
    int line_ = 0, column_ = 0;
    std::vector<Fixup> fixups_;
    std::vector<Resolved> resolvedSteps_;

    // The fixups that the last value read of each stored property queued, as a range of
    // fixups_: a later value of the same property supersedes exactly those, so no value
    // looks at the fixups of any other.
    struct StoredProperty {
        const TComponent* owner;
        std::wstring name;
    };
    struct StoredPropertyOrder {
        bool operator()(const StoredProperty& a, const StoredProperty& b) const;
    };
    struct FixupRange {
        std::size_t begin = 0, end = 0;
    };
    std::map<StoredProperty, FixupRange, StoredPropertyOrder> lastValues_;
    FixupRange* current_ = nullptr;  // the property being applied; its range ends at fixups_'s end
};

}  // namespace ff
