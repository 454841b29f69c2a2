/*
 * Wraps the system STATIC window class as a control that sizes itself to its caption. Border and
 * alignment are turned into window styles in CreateParams, which the base class calls while it
 * creates the window. Once that window exists, HandleCreated sends it the font and calls
 * AdjustSize, which measures the caption.
 */
#include "framework/controls/static_text.h"

#include "core/exceptions.h"
#include "framework/base/properties.h"
#include "framework/base/win32_handles.h"

namespace ff {

const PropertyTable& TStaticText::ClassProperties() {
    // Built on the first call and linked to the parent class's table; the value names follow the
    // order of their enumerators.
    static const PropertyTable table = PropertyTable(&TWinControl::ClassProperties())
                                           .Enumeration(L"BorderStyle", Effect::kBorder, &TStaticText::SetBorderStyle,
                                                        {L"sbsNone", L"sbsSingle", L"sbsSunken"})
                                           .Enumeration(L"Alignment", Effect::kAlignment, &TStaticText::SetAlignment,
                                                        {L"taLeftJustify", L"taRightJustify", L"taCenter"})
                                           .String(L"Caption", Effect::kText, &TStaticText::SetText)
                                           .Boolean(L"AutoSize", Effect::kFittedSize, &TStaticText::SetAutoSize);
    return table;
}

TStaticText::TStaticText(TComponent* owner)
    : TWinControl(owner, {.width = 65, .height = 17, .color = clBtnFace, .parentColor = true, .autoSize = true}) {}

void TStaticText::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    // CreateWnd copies this system class and keeps its procedure as the default one, so STATIC
    // still does the painting.
    p.baseClassName = L"STATIC";
    switch (alignment_) {
    case TAlignment::taLeftJustify: p.style |= SS_LEFT; break;
    case TAlignment::taRightJustify: p.style |= SS_RIGHT; break;
    case TAlignment::taCenter: p.style |= SS_CENTER; break;
    }
    if (borderStyle_ == TStaticBorderStyle::sbsSunken) p.style |= SS_SUNKEN;
    if (borderStyle_ == TStaticBorderStyle::sbsSingle) p.style |= WS_BORDER;
}

void TStaticText::AdjustSize() {
    // Without a window there is nothing to measure; HandleCreated calls again when one exists.
    if (!AutoSize() || !HandleAllocated() || IsLoading()) return;
    WindowDC dc(Handle());
    if (!dc) throw EOutOfResources(L"Cannot measure the caption of " + Name() + L": out of system resources");
    // A fresh device context holds the system font, so measuring without this would give the wrong
    // size.
    SelectedObject font(dc.get(), Font().Handle());
    RECT r{0, 0, 0, 0};
    const std::wstring text = GetText();
    // DrawText answers 0 for an empty text too; only a failure leaves its last error set.
    SetLastError(0);
    // DT_CALCRECT draws nothing and only extends r, which starts at 0,0, so right and bottom
    // become the width and height.
    if (!DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_EXPANDTABS) &&
        GetLastError())
        throw EOutOfResources(L"Cannot measure the caption of " + Name() + L": out of system resources");
    // Room for both sides: with an edge of 2 pixels, a 60 by 13 text gives a 64 by 17 control.
    const int edge = borderStyle_ == TStaticBorderStyle::sbsNone ? 0 : 2 * GetSystemMetrics(SM_CXEDGE);
    SetBounds(Left(), Top(), r.right + edge, r.bottom + edge);
}

}  // namespace ff
