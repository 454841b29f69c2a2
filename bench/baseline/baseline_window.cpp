#include "bench/baseline/baseline_window.h"

#include "harness/form2/form2_facts.h"

namespace baseline {

namespace {

const wchar_t kClassName[] = L"BaselineForm2";

// Per-window state, reached through GWLP_USERDATA.
struct State {
    HWND edt1 = nullptr;
    HWND lastFocus = nullptr;  // the control to return to when the window is active again
    bool quitOnDestroy = false;
};

void FocusControl(HWND control) {
    SetFocus(control);
    // As the dialog manager does when TAB reaches an edit box: select its whole text.
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK WindowProcedure(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(l);
        SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        break;
    }
    case WM_ACTIVATE:
        if (!state) break;
        if (LOWORD(w) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(wnd, focus)) state->lastFocus = focus;
        } else if (!HIWORD(w)) {
            // Like the form: the first activation puts the focus into edt1, later ones
            // return it to where it was.
            HWND target = state->lastFocus && IsWindow(state->lastFocus) ? state->lastFocus : state->edt1;
            if (target) FocusControl(target);
        }
        return 0;
    case WM_DESTROY:
        if (state && state->quitOnDestroy) PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
        delete state;
        break;
    default: break;
    }
    return DefWindowProcW(wnd, msg, w, l);
}

bool RegisterOnce(HINSTANCE instance) {
    static ATOM atom = 0;
    if (atom) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowProcedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    atom = RegisterClassExW(&wc);
    return atom != 0;
}

// A control at the place and size the program's description stores for it.
HWND Child(HWND parent, HFONT font, DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style,
           const harness::form2::ControlFacts& stored, HINSTANCE instance) {
    const harness::form2::StoredBounds& b = stored.bounds;
    HWND wnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, b.left, b.top,
                               b.width, b.height, parent, nullptr, instance, nullptr);
    if (wnd) SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return wnd;
}

}  // namespace

bool Create(HINSTANCE instance, Window& window, bool quitOnDestroy, HICON icon) {
    window = Window{};
    if (!RegisterOnce(instance)) return false;
    window.font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    if (!window.font) return false;

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
    RECT r{0, 0, harness::form2::kClientWidth, harness::form2::kClientHeight};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_APPWINDOW);
    auto* state = new State;
    state->quitOnDestroy = quitOnDestroy;
    window.form = CreateWindowExW(WS_EX_APPWINDOW, kClassName, harness::form2::kCaption, style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, state);
    if (!window.form) {
        delete state;
        DeleteObject(window.font);
        window.font = nullptr;
        return false;
    }
    SendMessageW(window.form, WM_SETFONT, reinterpret_cast<WPARAM>(window.font), FALSE);
    if (icon) {
        SendMessageW(window.form, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(window.form, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }

    HWND f = window.form;
    window.edt1 = Child(f, window.font, WS_EX_CLIENTEDGE, L"EDIT", harness::form2::kEdt1Text,
                        ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, harness::form2::kEdt1, instance);
    window.ck1 = Child(f, window.font, 0, L"BUTTON", harness::form2::kCk1Caption,
                       BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER | WS_TABSTOP, harness::form2::kCk1, instance);
    window.edt2 = Child(f, window.font, WS_EX_CLIENTEDGE, L"EDIT", harness::form2::kEdt2Text,
                        ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, harness::form2::kEdt2, instance);
    window.txt1 = Child(f, window.font, 0, L"STATIC", harness::form2::kTxt1Caption, SS_LEFT | SS_SUNKEN,
                        harness::form2::kTxt1, instance);
    window.txt2 = Child(f, window.font, 0, L"STATIC", harness::form2::kTxt2Caption, SS_LEFT | SS_SUNKEN,
                        harness::form2::kTxt2, instance);
    if (!window.edt1 || !window.ck1 || !window.edt2 || !window.txt1 || !window.txt2) {
        Destroy(window);
        return false;
    }
    SendMessageW(window.ck1, BM_SETCHECK, BST_CHECKED, 0);
    state->edt1 = window.edt1;
    return true;
}

void Destroy(Window& window) {
    if (window.form && IsWindow(window.form)) DestroyWindow(window.form);
    if (window.font) DeleteObject(window.font);
    window = Window{};
}

}  // namespace baseline
