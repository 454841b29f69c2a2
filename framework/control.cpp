/*
 * Keeps a control's place, visibility, enabled state, font and text, and builds the table of
 * properties a stored description can set on it. The setters for bounds, visibility, enabled state
 * and text compare first, store next and notify last, so a hook reads the new state and a repeated
 * value causes no work. While parentFont_ holds, the font is copied from the parent: on joining
 * one, on ParentFontChanged and when following is turned on. Descriptions reach the setters
 * through the table.
 */
#include "framework/control.h"

#include "core/exceptions.h"
#include "core/scaling.h"
#include "framework/control_parent.h"
#include "framework/properties.h"

namespace ff {

using description::Value;

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // Changes made directly on the font reach the control through this hook, which holds `this`
    // and so must not outlive the control.
    font_.OnChange = [this] { FontChanged(); };
}

bool TControl::LeftButtonDown() const {
    // The release may never reach this control: it loses the capture to an error box's
    // cancel-mode, or the button comes up over another window. So the press is ours only
    // while the system still has the button down.
    return leftButtonDown_ && GetKeyState(VK_LBUTTON) < 0;
}

TControl::~TControl() {
    // Not left to the TComponent destructor: that one runs when this class's members are already
    // gone, too late to tell others about a whole control.
    BeforeDestruction();
    if (parent_) parent_->RemoveControl(this);
}

TWinControl* TControl::Parent() const { return parent_ ? parent_->AsWinControl() : nullptr; }

void TControl::SetParent(TControlParent* parent) {
    if (parent == parent_) return;
    // Tested before the old parent is left, so a refused call changes nothing.
    if (parent && &parent->AsControl() == this)
        throw EInvalidOperation(L"A control cannot have itself as its parent");
    // parent_ is not assigned here; keeping it in step with the lists is up to RemoveControl and
    // InsertControl.
    if (parent_) parent_->RemoveControl(this);
    if (parent) {
        parent->InsertControl(this);
        if (parentFont_) font_.Assign(parent->AsControl().Font());
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged();
}

void TControl::ChangeScale(int m, int d) {
    const rules::Bounds b = rules::ScaleBounds({left_, top_, width_, height_}, m, d);
    // One call for all four values, so BoundsChanged runs at most once.
    SetBounds(b.left, b.top, b.width, b.height);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EnabledChanged();
}

void TControl::SetParentFont(bool value) {
    parentFont_ = value;
    // Without a parent only the flag is kept, and SetParent copies the font later. Turning the
    // flag off leaves the font as it stands.
    if (value && parent_) font_.Assign(parent_->AsControl().Font());
}

void TControl::ParentFontChanged() {
    if (parentFont_ && parent_) font_.Assign(parent_->AsControl().Font());
}

std::wstring TControl::GetText() const { return text_; }

void TControl::SetText(const std::wstring& text) {
    if (text == text_) return;
    text_ = text;
    TextChanged();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void AddFontProperties(PropertyTable& table, const std::wstring& prefix,
                       std::function<TFont&(TComponent&)> font,
                       std::function<void(TComponent&)> onSet) {
    auto add = [&](const wchar_t* name, std::function<void(TFont&, const Value&, ReadContext&)> f) {
        // Captures copies of font, onSet and f, because the table keeps this function after
        // AddFontProperties has returned.
        table.Add(prefix + L"." + name, [font, onSet, f](TComponent& c, const Value& v, ReadContext& ctx) {
            f(font(c), v, ctx);
            if (onSet) onSet(c);
        });
    };
    add(L"Name", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetName(AsString(v, ctx)); });
    add(L"Height", [](TFont& f, const Value& v, ReadContext& ctx) { f.SetHeight(AsInteger(v, ctx)); });
    add(L"Charset", [](TFont& f, const Value& v, ReadContext& ctx) {
        bool ok = v.kind == Value::Kind::Identifier;
        int cs = ok ? CharsetFromName(v.text, ok) : 0;
        // A number counts only from 0 to 255: 204 sets `ok`, while 300 leaves it false and goes on
        // to Fail.
        if (!ok && v.kind == Value::Kind::Integer) { cs = AsInteger(v, ctx); ok = cs >= 0 && cs <= 255; }
        if (!ok) ctx.Fail(L"expected a character set but found " + DescribeValue(v));
        f.SetCharset(cs);
    });
    add(L"Color", [](TFont& f, const Value& v, ReadContext& ctx) {
        bool ok = v.kind == Value::Kind::Identifier;
        TColor c = ok ? ColorFromName(v.text, ok) : 0;
        if (!ok && v.kind == Value::Kind::Integer) { c = AsInteger(v, ctx); ok = true; }
        if (!ok) ctx.Fail(L"expected a colour but found " + DescribeValue(v));
        f.SetColor(c);
    });
    add(L"Style", [](TFont& f, const Value& v, ReadContext& ctx) {
        f.SetStyle(AsSet(v, ctx, {L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut"}));
    });
}

const PropertyTable& TControl::ClassProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(&TComponent::ClassProperties());
        auto& base = t;
        base.Add(L"Left", Setter<TControl>([](TControl& c, const Value& v, ReadContext& ctx) { c.SetLeft(AsInteger(v, ctx)); }));
        base.Add(L"Top", Setter<TControl>([](TControl& c, const Value& v, ReadContext& ctx) { c.SetTop(AsInteger(v, ctx)); }));
        base.Add(L"Width", Setter<TControl>([](TControl& c, const Value& v, ReadContext& ctx) { c.SetWidth(AsInteger(v, ctx)); }));
        base.Add(L"Height", Setter<TControl>([](TControl& c, const Value& v, ReadContext& ctx) { c.SetHeight(AsInteger(v, ctx)); }));
        base.Add(L"Visible", Setter<TControl>([](TControl& c, const Value& v, ReadContext& ctx) { c.SetVisible(AsBoolean(v, ctx)); }));
        base.Add(L"Enabled", Setter<TControl>([](TControl& c, const Value& v, ReadContext& ctx) { c.SetEnabled(AsBoolean(v, ctx)); }));
        base.Add(L"ParentFont", Setter<TControl>([](TControl& c, const Value& v, ReadContext& ctx) { c.SetParentFont(AsBoolean(v, ctx)); }));
        base.Add(L"Color", Setter<TControl>([](TControl& c, const Value& v, ReadContext& ctx) {
            bool ok = v.kind == Value::Kind::Identifier;
            TColor col = ok ? ColorFromName(v.text, ok) : 0;
            if (!ok) ctx.Fail(L"expected a colour but found " + DescribeValue(v));
            c.SetColor(col);
        }));
        // Setting any one font property ends the following of the parent's font; otherwise the
        // next SetParent or ParentFontChanged would overwrite what the description stored.
        AddFontProperties(t, L"Font", [](TComponent& c) -> TFont& { return static_cast<TControl&>(c).Font(); },
                          [](TComponent& c) { static_cast<TControl&>(c).SetParentFont(false); });
        return t;
    }();
    return table;
}

}  // namespace ff
