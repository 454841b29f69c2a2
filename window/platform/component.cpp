/*
 * Keeps the ownership tree and the two-way watch lists through which components learn that another
 * is going away. Teardown marks the subtree as destroying, announces the removal to watchers and
 * then to the owner, and last deletes the owned components, which announce themselves in the same
 * way.
 */
#include "component.h"

#include <algorithm>

#include "properties.h"
#include "text.h"

namespace ff {

namespace {
void Erase(std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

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

TComponent* TComponent::FindComponent(std::wstring_view name) const {
    // Without this an empty name would match the first unnamed component. Only direct children are
    // searched.
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->Name(), name)) return c;
    return nullptr;
}

void TComponent::Destroying() {
    // Teardown reaches this by several routes; a marked subtree is not walked again.
    if (destroying_) return;
    destroying_ = true;
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
        freeNotifies_.push_back(other);
    // The link is held on both sides, so whichever component dies first can take itself off the
    // other's list.
    if (std::find(other->freeNotifies_.begin(), other->freeNotifies_.end(), this) ==
        other->freeNotifies_.end())
        other->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other) return;
    Erase(freeNotifies_, other);
    Erase(other->freeNotifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == TOperation::opRemove) Erase(freeNotifies_, component);
}

void TComponent::BeforeDestruction() {
    Destroying();
    // When a derived destructor has already called this, the base destructor's call stops here.
    if (announcedRemoval_) return;
    announcedRemoval_ = true;
    // Watchers first, then the owner: each drops what it holds of this component.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        // Both ends of the link are cut before the call, so a handler may change these lists
        // without upsetting the loop.
        Erase(other->freeNotifies_, this);
        other->Notification(this, TOperation::opRemove);
    }
    if (owner_) {
        // RemoveComponent clears owner_, so the pointer is kept for the notification.
        TComponent* owner = owner_;
        owner->RemoveComponent(this);
        owner->Notification(this, TOperation::opRemove);
    }
}

void TComponent::DestroyComponents() {
    // The last created goes first, as a stack unwinds.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        c->Destroying();
        delete c;  // its BeforeDestruction removes it from components_
        Erase(components_, c);
    }
}

void TComponent::InsertComponent(TComponent* c) {
    components_.push_back(c);
    c->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* c) {
    Erase(components_, c);
    c->owner_ = nullptr;
}

void Free(TComponent* component) {
    if (!component) return;
    // Marks the whole subtree before any derived destructor runs.
    component->Destroying();
    delete component;
}

}  // namespace ff
