#include "framework/controls/linked_controls.h"

#include "core/exceptions.h"
#include "core/invariant.h"
#include "framework/controls/control.h"

namespace ff {

TJvLinkedControl::TJvLinkedControl(TJvLinkedControls& list) : list_(list) {}

TJvLinkedControl::~TJvLinkedControl() {
    // Giving the control back its enabled state runs its handlers, which may fail. A
    // destructor cannot pass that on: it goes to the report, and the item goes all the same.
    try {
        ReleaseControl(list_.RestoreEnabled());
    } catch (...) {
        ReportFailure(&list_.Owner());
    }
}

void TJvLinkedControl::ReleaseControl(bool restore) {
    if (!control_) return;
    TControl* old = control_;
    control_ = nullptr;
    list_.Unlinked(old);
    // Another item may still link the same control: keep watching it for that one.
    if (!list_.Refers(old, this)) old->RemoveFreeNotification(&list_.Owner());
    if (restore && !old->IsDestroying()) old->SetEnabled(savedEnabled_);
}

void TJvLinkedControl::SetControl(TControl* control) {
    if (control == control_) return;
    if (control == &list_.Owner()) throw Exception(L"Cannot link to owner control");
    TControl* next = list_.Owner().IsDestroying() ? nullptr : control;
    // The item refers only to a control its owner watches: the watch comes first, so that
    // when it cannot be made (out of memory) the item is left as it was, and it is undone
    // when giving the old control back fails. The count of the items that hold the new
    // control is taken with the watch, and undone with it.
    if (next) next->FreeNotification(&list_.Owner());
    bool counted = false;
    try {
        if (next) {
            list_.Linked(next);
            counted = true;
        }
        ReleaseControl(list_.RestoreEnabled());
    } catch (...) {
        if (counted) list_.Unlinked(next);
        if (next && !list_.Refers(next, nullptr)) next->RemoveFreeNotification(&list_.Owner());
        throw;
    }
    control_ = next;
    if (control_) savedEnabled_ = control_->Enabled();
    list_.Changed();
}

void TJvLinkedControl::SetOptions(LinkOptions options) {
    if (options == options_) return;
    options_ = options;
    list_.Changed();
}

TJvLinkedControls::~TJvLinkedControls() {
    destroying_ = true;
    while (!items_.empty()) items_.pop_back();
}

TJvLinkedControl* TJvLinkedControls::Add() {
    items_.push_back(std::make_unique<TJvLinkedControl>(*this));
    TJvLinkedControl* item = items_.back().get();
    Changed();
    return item;
}

void TJvLinkedControls::Delete(int index) {
    FF_ASSERT(index >= 0 && index < Count());
    auto it = items_.begin() + index;
    std::unique_ptr<TJvLinkedControl> item = std::move(*it);
    items_.erase(it);
    // Restores its control while the list no longer holds it. A failure there goes to the
    // caller; the item has left the list all the same.
    item->ReleaseControl(restoreEnabled_);
    item.reset();
    Changed();
}

void TJvLinkedControls::Clear() {
    BeginUpdate();
    try {
        while (!items_.empty()) Delete(Count() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TJvLinkedControls::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0 && changedInUpdate_) {
        changedInUpdate_ = false;
        Changed();
    }
}

void TJvLinkedControls::ControlRemoved(TControl* control) {
    BeginUpdate();
    for (auto& item : items_) {
        if (item->control_ != control) continue;
        // The control is being destroyed: nothing to restore.
        item->control_ = nullptr;
        changedInUpdate_ = true;
    }
    linkCounts_.erase(control);
    EndUpdate();
}

bool TJvLinkedControls::Refers(const TControl* control, const TJvLinkedControl* except) const {
    auto counted = linkCounts_.find(control);
    const int holders = counted == linkCounts_.end() ? 0 : counted->second;
    return holders > (except && except->control_ == control ? 1 : 0);
}

void TJvLinkedControls::Linked(const TControl* control) { ++linkCounts_[control]; }

void TJvLinkedControls::Unlinked(const TControl* control) noexcept {
    auto counted = linkCounts_.find(control);
    if (counted != linkCounts_.end() && --counted->second <= 0) linkCounts_.erase(counted);
}

void TJvLinkedControls::Changed() {
    if (destroying_) return;
    if (updateCount_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    changed_();
}

}  // namespace ff
