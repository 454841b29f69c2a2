/*
 * Reads a dialog through its window handles and answers it with a posted message, so the caller
 * need not wait for the box to close.
 */
#include "harness/drive/message_box.h"

#include "harness/drive/window_search.h"

namespace harness::drive {

Box ReadBox(HWND wnd) {
    Box box;
    box.wnd = wnd;
    box.caption = TextOf(wnd);
    if (HWND text = GetDlgItem(wnd, 0xFFFF)) box.text = TextOf(text);
    box.owner = GetWindow(wnd, GW_OWNER);
    box.enabled = IsWindowEnabled(wnd);
    for (HWND child : DirectChildren(wnd))
        if (!lstrcmpiW(ClassOf(child).c_str(), L"Button")) box.buttonIds.push_back(GetDlgCtrlID(child));
    return box;
}

void PressOk(HWND box) {
    HWND ok = GetDlgItem(box, IDOK);
    // Without an OK button the box itself is asked to close.
    PostMessageW(ok ? ok : box, ok ? BM_CLICK : WM_CLOSE, 0, 0);
}

}  // namespace harness::drive
