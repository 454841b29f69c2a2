// What the reader knows while it applies one stored property: where it is, and the
// references it must resolve once the whole description has been read. A failed
// conversion names the object, the property and the place in the text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/description_tree.h"

namespace ff {

class TComponent;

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

    const std::wstring& ObjectName() const { return objectName_; }
    const std::wstring& PropertyName() const { return propertyName_; }

private:
    std::wstring objectName_, propertyName_;
    int line_ = 0, column_ = 0;
    const TComponent* owner_ = nullptr;
    std::wstring ownerProperty_;
    std::vector<Fixup> fixups_;
};

}  // namespace ff
