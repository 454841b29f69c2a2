#include "framework/controls/edit.h"

#include "core/exceptions.h"
#include "framework/base/measuring_surface.h"
#include "framework/base/properties.h"
#include "framework/base/win32_handles.h"

namespace ff {

const PropertyTable& TEdit::ClassProperties() {
    static const PropertyTable table =
        PropertyTable(&TWinControl::ClassProperties())
            .Boolean(L"AutoSelect", Effect::kSelection, &TEdit::SetAutoSelect)
            .Boolean(L"ReadOnly", Effect::kReadOnly, &TEdit::SetReadOnly)
            .Integer(L"MaxLength", Effect::kMaxLength, &TEdit::SetMaxLength,
                     Between{0, 0x7FFFFFFE,
                             L"a maximum length lies between 0 and 2147483646, the longest text an edit box holds"})
            .String(L"Text", Effect::kText, &TEdit::SetText)
            .Boolean(L"AutoSize", Effect::kFittedSize, &TEdit::SetAutoSize);
    return table;
}

TEdit::TEdit(TComponent* owner)
    : TWinControl(owner, {.width = 121, .height = 21, .color = clWindow, .autoSize = true, .tabStop = true}) {}

void TEdit::SetReadOnly(bool v) {
    readOnly_ = v;
    if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, v, 0);
}

void TEdit::SetMaxLength(int v) {
    maxLength_ = v;
    if (HandleAllocated()) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(v), 0);
}

void TEdit::SelectAll() {
    if (HandleAllocated()) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TEdit::DoEnter() {
    // Entered by a left mouse press, the caret goes where the user clicked instead.
    if (autoSelect_ && !LeftButtonDown()) SelectAll();
    TWinControl::DoEnter();
}

void TEdit::ChangeScale(int m, int d) {
    const int height = Height();
    TWinControl::ChangeScale(m, d);
    // The height is not scaled: it follows the font.
    SetHeight(height);
    AdjustSize();
}

void TEdit::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.baseClassName = L"EDIT";
    p.style |= ES_LEFT | ES_AUTOHSCROLL;
    if (readOnly_) p.style |= ES_READONLY;
    p.exStyle |= WS_EX_CLIENTEDGE;
}

void TEdit::HandleCreated() {
    TWinControl::HandleCreated();
    SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TEdit::WndProc(TMessage& m) {
    if (m.Msg == WM_CONTEXTMENU && !Focused()) {
        // A right-click asks for the focus through the control's own focus operation.
        SetFocus();
    }
    // Disabled or read-only, the box keeps the system's look: the system then asks with
    // WM_CTLCOLORSTATIC, which an edit box never answers.
    if (m.Msg == CN_CTLCOLORSTATIC || (m.Msg == CN_CTLCOLOREDIT && (!Enabled() || readOnly_))) {
        m.Result = 0;
        return;
    }
    TWinControl::WndProc(m);
}

void TEdit::AdjustSize() {
    if (!AutoSize() || !HandleAllocated()) return;
    // A failed measurement would leave the box at a height of its borders alone: it is a
    // failure of the caller's, never a height.
    HDC dc = MeasuringSurface();
    if (!dc) throw EOutOfResources(L"Cannot measure the font of " + Name() + L": out of system resources");
    SelectedObject font(dc, Font().Handle());
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc, &tm))
        throw EOutOfResources(L"Cannot measure the font of " + Name() + L": out of system resources");
    SetHeight(tm.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER));
}

}  // namespace ff
