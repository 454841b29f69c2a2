#define OEMRESOURCE  // the check-mark bitmap id

#include "framework/controls/linked_check_box.h"

#include "core/exceptions.h"
#include "framework/base/auto_reset.h"
#include "framework/base/measuring_surface.h"
#include "framework/base/properties.h"
#include "framework/base/win32_handles.h"
#include "framework/controls/focus_trace.h"

namespace ff {

namespace {
// The stored properties of a link item: its control, a reference resolved once every
// component exists, and its options.
const PropertyTableOf<TJvLinkedControl>& LinkItemProperties() {
    static const PropertyTableOf<TJvLinkedControl> table =
        PropertyTableOf<TJvLinkedControl>()
            .Reference(L"Control", Effect::kLink, &TJvLinkedControl::SetControl, L"a linked control must be a control")
            .Set(L"Options", Effect::kLink, &TJvLinkedControl::SetOptions,
                 {std::begin(rules::kLinkOptionNames), std::end(rules::kLinkOptionNames)});
    return table;
}
}  // namespace

const PropertyTable& TJvCheckBox::ClassProperties() {
    static const PropertyTable table =
        PropertyTable(&TCustomCheckBox::ClassProperties())
            .Collection(L"LinkedControls", Effect::kLink, &TJvCheckBox::LinkedControls, LinkItemProperties())
            .Boolean(L"ReadOnly", Effect::kToggle, &TJvCheckBox::SetReadOnly)
            .Boolean(L"HotTrack", Effect::kIgnored, &TJvCheckBox::SetHotTrack)
            .Font(L"HotTrackFont", Effect::kIgnored, &TJvCheckBox::HotTrackFont)
            .Boolean(L"AutoSize", Effect::kFittedSize, &TJvCheckBox::SetAutoSize);
    return table;
}

TJvCheckBox::TJvCheckBox(TComponent* owner)
    : TCustomCheckBox(owner),
      linkedControls_(std::make_unique<TJvLinkedControls>(*this, [this] { CheckLinkedControls(); })) {
    SetAutoSize(true);
}

TJvCheckBox::~TJvCheckBox() {
    BeforeDestruction();
    linkedControls_.reset();
}

void TJvCheckBox::CheckLinkedControls() {
    // Also asked for while the list is being destroyed, by a control it restores; by then
    // there is nothing left to keep in step.
    if (checkingLinks_ || !linkedControls_) return;
    const AutoReset<bool> checking(checkingLinks_, true);
    for (int i = 0; i < linkedControls_->Count(); ++i) {
        TJvLinkedControl* item = linkedControls_->Items(i);
        if (TControl* control = item->Control())
            control->SetEnabled(rules::CheckLinkControlEnabled(Enabled(), Checked(), item->Options()));
    }
}

void TJvCheckBox::SetFocus() {
    TCustomCheckBox::SetFocus();
    if (TWinControl* target = ForceFocusTarget()) {
        trace::Line(
            [&] { return trace::Name(this) + " forces the focus on to " + trace::Name(target) + ", untested"; });
        target->SetFocus();
    }
}

TWinControl* TJvCheckBox::ForceFocusTarget() const {
    for (int i = 0; i < linkedControls_->Count(); ++i) {
        TJvLinkedControl* item = linkedControls_->Items(i);
        if (!(item->Options() & loForceFocus)) continue;
        if (auto* target = dynamic_cast<TWinControl*>(item->Control())) return target;
    }
    return nullptr;
}

void TJvCheckBox::Toggle() {
    if (readOnly_) return;
    TCustomCheckBox::Toggle();
    CheckLinkedControls();
}

void TJvCheckBox::Loaded() {
    TCustomCheckBox::Loaded();
    CheckLinkedControls();
    AdjustSize();
}

void TJvCheckBox::Notification(TComponent* component, TOperation operation) {
    TCustomCheckBox::Notification(component, operation);
    if (operation == TOperation::opRemove && linkedControls_)
        if (auto* control = dynamic_cast<TControl*>(component)) linkedControls_->ControlRemoved(control);
}

void TJvCheckBox::EnabledChanged() {
    TCustomCheckBox::EnabledChanged();
    CheckLinkedControls();
}

void TJvCheckBox::WndProc(TMessage& m) {
    TCustomCheckBox::WndProc(m);
    // The state has reached the window: evaluate. Window creation hands the state over
    // this way too, so links catch up with changes made while there was no window.
    if (m.Msg == BM_SETCHECK) CheckLinkedControls();
}

namespace {
// The size of one check mark in the system's image of them (four across, three down). The
// image is the system's for the whole process: read once, and kept only once read.
SIZE CheckMarkSize(const std::wstring& name) {
    static SIZE mark{0, 0};
    if (mark.cx == 0) {
        // A size guessed when it cannot be read would fit the box to another check mark.
        UniqueBitmap marks(LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES)));
        BITMAP bm{};
        if (!marks || !GetObjectW(marks.get(), sizeof bm, &bm) || bm.bmWidth < 4)
            throw EOutOfResources(L"Cannot measure the check mark of " + name + L": out of system resources");
        mark = {bm.bmWidth / 4, bm.bmHeight / 3};
    }
    return mark;
}
}  // namespace

void TJvCheckBox::AdjustSize() {
    if (!AutoSize() || !Parent() || IsLoading() || IsDestroying()) return;
    const SIZE mark = CheckMarkSize(Name());
    const int cx = mark.cx, cy = mark.cy;
    const std::wstring caption = GetText();
    int w = 0, h = 0;
    if (!caption.empty()) {
        HDC dc = MeasuringSurface();
        if (!dc) throw EOutOfResources(L"Cannot measure the caption of " + Name() + L": out of system resources");
        SelectedObject font(dc, Font().Handle());
        RECT r{0, 0, 0, 0};
        if (!DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
                       DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP | DT_LEFT))
            throw EOutOfResources(L"Cannot measure the caption of " + Name() + L": out of system resources");
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    const int width = caption.empty() ? cx : std::max(w + cx + 8, cx);
    const int height = std::max(h, cy + 4);
    SetBounds(Left(), Top(), width, height);
    // The box's window is made while it fits its size, measured or not: the end of
    // loading relies on it, so that the state and the links it evaluates have a window
    // to reach. Made after the measuring, it is made at the size it fits: made first, it
    // would be moved at once, a round of sizing messages and a repaint for nothing.
    HandleNeeded();
}

}  // namespace ff
