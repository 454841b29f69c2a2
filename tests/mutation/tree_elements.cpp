/*
 * Counts the elements of one kind in a description tree, or copies the tree without the unwanted
 * ones. Both run the same recursive walk, which hands out numbers as it meets the elements, so
 * numbers from a count fit the keep list of a later filter on the same tree. The running counter
 * lives in the filter object, so a new one is made for each walk.
 */
#include "tests/mutation/tree_elements.h"

namespace tests {

using description::CollectionItem;
using description::Object;
using description::Property;
using description::Value;

namespace {

// One walk serves both counting and filtering: an element that is dropped is still walked
// (without output) so that the elements inside it keep their numbers.
class ElementFilter {
public:
    ElementFilter(TreeElement kind, const std::vector<bool>* keep) : kind_(kind), keep_(keep) {}

    Object FilterObject(const Object& source, bool emit) {
        Object out;
        if (emit) {
            out.name = source.name;
            out.className = source.className;
            out.line = source.line;
            out.column = source.column;
        }
        out.properties = FilterProperties(source.properties, emit);
        for (const Object& child : source.children) {
            // Next stands left of && so that it runs even when emit is false; the other way round,
            // the elements inside a dropped one would take no number and later numbers would
            // shift.
            const bool kept = Next(TreeElement::kObject) && emit;
            // The child has its number before its contents get theirs: A holding B, then C, are 0,
            // 1 and 2. Dropping 0 takes B away too, whatever keep[1] says.
            Object filtered = FilterObject(child, kept);
            if (kept) out.children.push_back(std::move(filtered));
        }
        return out;
    }

    std::size_t Count() const { return counter_; }

private:
    // Numbers the next element of `kind`; whether it stays.
    bool Next(TreeElement kind) {
        if (kind != kind_) return true;
        const std::size_t number = counter_++;
        // Without a list nothing is dropped; a number past the end of the list counts as not kept.
        return !keep_ || (number < keep_->size() && (*keep_)[number]);
    }

    std::vector<Property> FilterProperties(const std::vector<Property>& source, bool emit) {
        std::vector<Property> out;
        for (const Property& p : source) {
            const bool kept = Next(TreeElement::kProperty) && emit;
            Value value = FilterValue(p.value, kept);
            if (kept) out.push_back(Property{p.name, std::move(value), p.line, p.column});
        }
        return out;
    }

    Value FilterValue(const Value& source, bool emit) {
        Value out;
        if (emit) {
            out.kind = source.kind;
            out.integer = source.integer;
            out.text = source.text;
            out.line = source.line;
            out.column = source.column;
        }
        for (const std::wstring& member : source.members)
            if (Next(TreeElement::kMember) && emit) out.members.push_back(member);
        for (const CollectionItem& item : source.items) {
            const bool kept = Next(TreeElement::kItem) && emit;
            std::vector<Property> properties = FilterProperties(item.properties, kept);
            if (kept) out.items.push_back(CollectionItem{std::move(properties), item.line, item.column});
        }
        return out;
    }

    TreeElement kind_;
    const std::vector<bool>* keep_;
    std::size_t counter_ = 0;
};

}  // namespace

std::size_t CountElements(const Object& root, TreeElement kind) {
    ElementFilter filter(kind, nullptr);
    // The root does not pass through Next, so it has no number and cannot be dropped.
    filter.FilterObject(root, false);
    return filter.Count();
}

Object KeepElements(const Object& root, TreeElement kind, const std::vector<bool>& keep) {
    ElementFilter filter(kind, &keep);
    return filter.FilterObject(root, true);
}

}  // namespace tests
