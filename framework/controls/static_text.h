// A static text: a system static control with an optional sunken edge.
#pragma once

#include "framework/base/replace_value.h"
#include "framework/controls/win_control.h"

namespace ff {

enum class TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TStaticText : public TWinControl {
public:
    FF_COMPONENT_CLASS(TStaticText)
    explicit TStaticText(TComponent* owner);

    // Both are window styles: a change makes the window again.
    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle v) {
        if (ReplaceValue(borderStyle_, v)) RecreateWnd();
    }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) {
        if (ReplaceValue(alignment_, v)) RecreateWnd();
    }

protected:
    void CreateParams(TCreateParams& params) override;

private:
    // The size follows the caption, the font and the edge.
    void AdjustSize() override;

    TStaticBorderStyle borderStyle_ = TStaticBorderStyle::sbsNone;
    TAlignment alignment_ = TAlignment::taLeftJustify;
};

}  // namespace ff
