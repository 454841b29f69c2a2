// A component with a place on a parent: bounds, visibility, enabled state, font and text.
#pragma once

#include <array>
#include <string>

#include "framework/base/font.h"
#include "framework/base/messages.h"
#include "framework/base/read_context.h"
#include "framework/controls/component.h"

namespace ff {

class TControlParent;
class TWinControl;

// How a control of a class starts, before a description or the code sets anything.
struct TControlDefaults {
    int width = 0, height = 0;
    TColor color = clWindow;
    bool parentColor = false;
    bool autoSize = false;
    bool tabStop = false;  // taken by windowed controls
};

class TControl : public TComponent {
public:
    FF_COMPONENT_CLASS(TControl)
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const;
    // Moves the control into `parent`'s list of controls (a TWinControl), out of its
    // current parent's; null takes it off any parent.
    virtual void SetParent(TControlParent* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    // Load-time scaling by m/d of the stored bounds.
    virtual void ChangeScale(int m, int d);
    // A bound as the description stores it (0 Left, 1 Top, 2 Width, 3 Height), and where.
    template <int Which>
    void ReadBound(int value, const ReadContext::Place& place) {
        std::array<int, 4> bounds{left_, top_, width_, height_};
        bounds[Which] = value;
        SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
        boundPlaces_[Which] = place;
    }
    // Refuses, before anything is scaled, a bound that scaling by m/d would carry beyond the
    // system's coordinates: at the line that stored it, or at `unstored` for a class default.
    void CheckScaledBounds(int m, int d, const ReadContext::Place& unstored) const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    // Setting the value it already has changes nothing and notifies nothing.
    void SetEnabled(bool enabled);

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);
    TColor Color() const { return color_; }
    // A colour of the control's own: it stops following its parent's.
    void SetColor(TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    virtual std::wstring GetText() const;
    void SetText(const std::wstring& text);

    // Whether the size follows the content; what it follows is the class's own rule
    // (AdjustSize), run again whenever the text or the font changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    TNotifyEvent OnClick;

    // Whether the left mouse button went down on this control and is still down.
    bool LeftButtonDown() const;

protected:
    // A class's own first look, in place of the plain control's.
    TControl(TComponent* owner, const TControlDefaults& defaults);

    virtual void EnabledChanged() {}
    virtual void VisibleChanged() {}
    virtual void BoundsChanged() {}
    virtual void FontChanged() {}
    virtual void ColorChanged() {}
    virtual void TextChanged() {}
    virtual void Click();
    // Fits the size to the content when AutoSize is on; a class with no rule keeps its size.
    virtual void AdjustSize() {}
    // The parent's font changed: a control that follows it takes it over.
    void ParentFontChanged();
    // The parent's colour changed: a control that follows it takes it over.
    void ParentColorChanged();
    // Records bounds that the control's window already has (the system placed or the user
    // moved it), without moving the window again.
    void TakeBounds(int left, int top, int width, int height) {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }

    // Takes `c` without changing whether the control follows its parent's colour.
    void AssignColor(TColor c);

    std::wstring text_;
    bool leftButtonDown_ = false;
    friend class TWinControl;

private:
    TControlParent* parent_ = nullptr;
    // The size, colour, ParentColor and AutoSize start as the class's TControlDefaults say.
    int left_ = 0, top_ = 0, width_, height_;
    std::array<ReadContext::Place, 4> boundPlaces_;  // empty: the bound was not stored
    bool visible_ = true;
    bool enabled_ = true;
    bool parentFont_ = true;
    bool parentColor_;
    bool autoSize_;
    TColor color_;
    TFont font_;
};

}  // namespace ff
