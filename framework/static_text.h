// A static text: a system static control with an optional sunken edge.
#pragma once

#include "framework/win_control.h"

namespace ff {

enum class TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* owner);
    FF_COMPONENT_CLASS(TStaticText)

    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void WndProc(TMessage& message) override;
    // The size follows the caption, the font and the edge.
    void AdjustSize() override;

private:
    TStaticBorderStyle borderStyle_ = TStaticBorderStyle::sbsNone;
    TAlignment alignment_ = TAlignment::taLeftJustify;
};

}  // namespace ff
