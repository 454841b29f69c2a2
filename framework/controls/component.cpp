#include "framework/controls/component.h"

#include <algorithm>

#include "core/invariant.h"
#include "framework/base/make_room.h"
#include "framework/base/properties.h"

namespace ff {

namespace {
void Erase(std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

void AddOnce(std::vector<TComponent*>& list, TComponent* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

constinit FailureReport g_failureReport = nullptr;
}  // namespace

FailureReport SetFailureReport(FailureReport report) noexcept {
    FailureReport previous = g_failureReport;
    g_failureReport = report;
    return previous;
}

bool ReportFailure(TComponent* sender) noexcept {
    if (!g_failureReport) return false;
    g_failureReport(sender);
    return true;
}

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    BeforeDestruction();
    DestroyComponents();
}

const PropertyTable& TComponent::ClassProperties() {
    static const PropertyTable table(nullptr);
    return table;
}

void TComponent::SetName(std::wstring name) {
    if (owner_) owner_->names_.Rename(nameEntry_, this, order_, name);
    name_ = std::move(name);
}

TComponent* TComponent::FindComponent(std::wstring_view name) const { return names_.Find(name); }

void TComponent::Destroying() {
    if (destroying_) return;
    destroying_ = true;
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this) return;
    // Both directions or neither: a watch made only one way would leave a pointer to a freed
    // component behind.
    MakeRoom(freeNotifies_);
    MakeRoom(other->notifiedBy_);
    AddOnce(freeNotifies_, other);
    AddOnce(other->notifiedBy_, this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other) return;
    Erase(freeNotifies_, other);
    Erase(other->notifiedBy_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation != TOperation::opRemove) return;
    Erase(freeNotifies_, component);
    Erase(notifiedBy_, component);
}

void TComponent::BeforeDestruction() {
    Destroying();
    if (announcedRemoval_) return;
    announcedRemoval_ = true;
    // Those this component watches need not tell it any more.
    for (TComponent* watched : notifiedBy_) Erase(watched->freeNotifies_, this);
    notifiedBy_.clear();
    // Watchers first, then the owner: each drops what it holds of this component. A
    // watcher's failure is reported and the others are still told.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        Erase(other->notifiedBy_, this);
        TellRemoved(other);
    }
    if (owner_) {
        TComponent* owner = owner_;
        owner->RemoveComponent(this);
        TellRemoved(owner);
    }
}

void TComponent::TellRemoved(TComponent* other) noexcept {
    try {
        other->Notification(this, TOperation::opRemove);
    } catch (...) {
        ReportFailure(other);
    }
}

void TComponent::DestroyComponents() {
    // The last created goes first, as a stack unwinds.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Off the list before it goes, so nothing here touches it once it is freed; its
        // BeforeDestruction still tells this owner.
        components_.pop_back();
        c->Destroying();
        delete c;
    }
}

void TComponent::InsertComponent(TComponent* c) {
    // Only a component being made takes an owner, and it takes one once.
    FF_ASSERT(!c->owner_);
    // Still unnamed (it is being made), so it has nothing to list in names_ yet.
    FF_ASSERT(c->name_.empty());
    components_.push_back(c);
    c->owner_ = this;
    c->order_ = taken_++;
}

void TComponent::RemoveComponent(TComponent* c) {
    FF_ASSERT(c->owner_ == this);
    names_.Remove(c->nameEntry_);
    Erase(components_, c);
    c->owner_ = nullptr;
    // While this component is being destroyed its fields go with it (those of a derived
    // class are gone already): only one freed before its owner empties them.
    if (destroying_) return;
    for (const FieldReference& reference : fields_)
        if (reference.read(reference.field) == c) reference.clear(reference.field);
}

void TComponent::KeepFieldReference(const FieldReference& reference) {
    for (const FieldReference& kept : fields_)
        if (kept.field == reference.field) return;
    fields_.push_back(reference);
}

void Free(TComponent* component) {
    if (!component) return;
    component->Destroying();
    delete component;
}

}  // namespace ff
