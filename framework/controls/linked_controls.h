// The link list of a check box: controls whose enabled state follows the box, and the one
// the box passes the focus on to. The list knows its owner only as the component that
// watches the linked controls, and tells it of changes through a callback.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/rules/link_rule.h"

namespace ff {

class TComponent;
class TControl;
class TJvLinkedControls;

using rules::LinkOptions;
using rules::loForceFocus;
using rules::loInvertChecked;
using rules::loInvertEnabled;
using rules::loLinkChecked;
using rules::loLinkEnabled;
constexpr LinkOptions kDefaultLinkOptions = loLinkChecked | loLinkEnabled;

class TJvLinkedControl {
public:
    explicit TJvLinkedControl(TJvLinkedControls& list);
    ~TJvLinkedControl();
    TJvLinkedControl(const TJvLinkedControl&) = delete;
    TJvLinkedControl& operator=(const TJvLinkedControl&) = delete;

    TControl* Control() const { return control_; }
    // Gives the item a control: restores the old one, remembers the new one's enabled state.
    void SetControl(TControl* control);
    LinkOptions Options() const { return options_; }
    void SetOptions(LinkOptions options);
    bool SavedEnabled() const { return savedEnabled_; }

private:
    friend class TJvLinkedControls;
    void ReleaseControl(bool restore);

    TJvLinkedControls& list_;
    TControl* control_ = nullptr;
    LinkOptions options_ = kDefaultLinkOptions;
    bool savedEnabled_ = true;
};

class TJvLinkedControls {
public:
    // `owner` watches every linked control and is named when a failure is reported;
    // `changed` runs after each change, the end of a batch included.
    TJvLinkedControls(TComponent& owner, std::function<void()> changed) : owner_(owner), changed_(std::move(changed)) {}
    ~TJvLinkedControls();
    TJvLinkedControls(const TJvLinkedControls&) = delete;
    TJvLinkedControls& operator=(const TJvLinkedControls&) = delete;

    TComponent& Owner() const { return owner_; }
    TJvLinkedControl* Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TJvLinkedControl* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    void Delete(int index);
    void Clear();

    bool RestoreEnabled() const { return restoreEnabled_; }
    void SetRestoreEnabled(bool v) { restoreEnabled_ = v; }

    // Changes between these tell the owner once, at the end.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    // A linked control is going: every item that refers to it is emptied, as one batch.
    void ControlRemoved(TControl* control);
    // Whether any item other than `except` refers to `control`.
    bool Refers(const TControl* control, const TJvLinkedControl* except) const;

private:
    friend class TJvLinkedControl;
    void Changed();
    // An item is about to hold `control` (fails, counting nothing, when out of memory), or
    // lets it go.
    void Linked(const TControl* control);
    void Unlinked(const TControl* control) noexcept;

    TComponent& owner_;
    std::function<void()> changed_;
    std::vector<std::unique_ptr<TJvLinkedControl>> items_;
    // How many items refer to each control, so that an item letting its control go asks
    // whether another still holds it without walking the list.
    std::map<const TControl*, int> linkCounts_;
    bool restoreEnabled_ = true;
    int updateCount_ = 0;
    bool changedInUpdate_ = false;
    bool destroying_ = false;
};

}  // namespace ff
