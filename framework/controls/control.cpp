#include "framework/controls/control.h"

#include "core/exceptions.h"
#include "core/rules/scaling.h"
#include "framework/base/control_parent.h"
#include "framework/base/properties.h"
#include "framework/base/replace_value.h"

namespace ff {

const PropertyTable& TControl::ClassProperties() {
    static const PropertyTable table =
        PropertyTable(&TComponent::ClassProperties())
            // Window coordinates and sizes are 16-bit in the system: a value beyond them
            // could not be shown as stored.
            .PlacedInteger(L"Left", Effect::kBounds, &TControl::ReadBound<0>, kPosition)
            .PlacedInteger(L"Top", Effect::kBounds, &TControl::ReadBound<1>, kPosition)
            .PlacedInteger(L"Width", Effect::kBounds, &TControl::ReadBound<2>, kSize)
            .PlacedInteger(L"Height", Effect::kBounds, &TControl::ReadBound<3>, kSize)
            .Boolean(L"Visible", Effect::kVisible, &TControl::SetVisible)
            .Boolean(L"Enabled", Effect::kEnabled, &TControl::SetEnabled)
            .Boolean(L"ParentFont", Effect::kFont, &TControl::SetParentFont)
            .Boolean(L"ParentColor", Effect::kColor, &TControl::SetParentColor)
            .Color(L"Color", Effect::kColor, &TControl::SetColor)
            // A font set by the description is the control's own: it stops following its parent's.
            .Font(L"Font", Effect::kFont, &TControl::Font, [](TControl& c) { c.SetParentFont(false); });
    return table;
}

TControl::TControl(TComponent* owner) : TControl(owner, {}) {}

TControl::TControl(TComponent* owner, const TControlDefaults& defaults)
    : TComponent(owner),
      width_(defaults.width),
      height_(defaults.height),
      parentColor_(defaults.parentColor),
      autoSize_(defaults.autoSize),
      color_(defaults.color) {
    font_.OnChange = [this] {
        FontChanged();
        AdjustSize();
    };
}

bool TControl::LeftButtonDown() const {
    // The release may never reach this control: it loses the capture to an error box's
    // cancel-mode, or the button comes up over another window. So the press is ours only
    // while the system still has the button down.
    return leftButtonDown_ && GetKeyState(VK_LBUTTON) < 0;
}

TControl::~TControl() {
    BeforeDestruction();
    if (parent_) parent_->RemoveControl(this);
}

TWinControl* TControl::Parent() const { return parent_ ? parent_->AsWinControl() : nullptr; }

void TControl::SetParent(TControlParent* parent) {
    if (parent == parent_) return;
    if (parent && &parent->AsControl() == this) throw EInvalidOperation(L"A control cannot have itself as its parent");
    if (parent_) parent_->RemoveControl(this);
    if (parent) {
        parent->InsertControl(this);
        if (parentFont_) font_.Assign(parent->AsControl().Font());
        if (parentColor_) AssignColor(parent->AsControl().Color());
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const int old[] = {left_, top_, width_, height_};
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The bounds and the window's place go together: a window that could not be moved
    // keeps the bounds it shows.
    try {
        BoundsChanged();
    } catch (...) {
        TakeBounds(old[0], old[1], old[2], old[3]);
        throw;
    }
}

void TControl::ChangeScale(int m, int d) {
    const rules::Bounds b = rules::ScaleBounds({left_, top_, width_, height_}, m, d);
    SetBounds(b.left, b.top, b.width, b.height);
}

void TControl::CheckScaledBounds(int m, int d, const ReadContext::Place& unstored) const {
    const rules::Bounds b = rules::ScaleBounds({left_, top_, width_, height_}, m, d);
    const int scaled[] = {b.left, b.top, b.width, b.height};
    const wchar_t* const names[] = {L"Left", L"Top", L"Width", L"Height"};
    for (int i = 0; i < 4; ++i) {
        const Between bound = i < 2 ? kPosition : kSize;
        if (scaled[i] >= bound.minimum && scaled[i] <= bound.maximum) continue;
        const ReadContext::Place& place = boundPlaces_[i].line ? boundPlaces_[i] : unstored;
        ReadContext::FailAt(place, L"scaled by the measured text height " + std::to_wstring(m) + L" to " +
                                       std::to_wstring(d) + L", " + Name() + L"." + names[i] + L" becomes " +
                                       std::to_wstring(scaled[i]) + L"; " + bound.failure);
    }
}

void TControl::SetVisible(bool visible) {
    if (ReplaceValue(visible_, visible)) VisibleChanged();
}

void TControl::SetEnabled(bool enabled) {
    if (ReplaceValue(enabled_, enabled)) EnabledChanged();
}

void TControl::SetParentFont(bool value) {
    parentFont_ = value;
    if (value && parent_) font_.Assign(parent_->AsControl().Font());
}

void TControl::ParentFontChanged() {
    if (parentFont_ && parent_) font_.Assign(parent_->AsControl().Font());
}

void TControl::SetColor(TColor c) {
    parentColor_ = false;
    AssignColor(c);
}

void TControl::AssignColor(TColor c) {
    if (ReplaceValue(color_, c)) ColorChanged();
}

void TControl::SetParentColor(bool value) {
    parentColor_ = value;
    if (value && parent_) AssignColor(parent_->AsControl().Color());
}

void TControl::ParentColorChanged() {
    if (parentColor_ && parent_) AssignColor(parent_->AsControl().Color());
}

std::wstring TControl::GetText() const { return text_; }

void TControl::SetText(const std::wstring& text) {
    // Compared with what is shown: the user may have typed into the window since the text
    // was last set, and setting that old text again must still show it.
    if (text == GetText()) return;
    text_ = text;
    TextChanged();
    AdjustSize();
}

void TControl::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

}  // namespace ff
