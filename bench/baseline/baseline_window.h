// The window of the program built straight on the system: the same overlapped window and
// five native controls, with the same styles, places and texts, and nothing between them
// and the system. It is the floor the benchmarks measure the framework against.
#pragma once

#include <windows.h>

namespace baseline {

struct Window {
    HWND form = nullptr;
    HWND edt1 = nullptr, ck1 = nullptr, edt2 = nullptr, txt1 = nullptr, txt2 = nullptr;
    HFONT font = nullptr;
};

// Creates the window hidden, its controls visible inside it, in the order edt1, ck1, edt2,
// txt1, txt2 (so the dialog manager's TAB order is the window's tab order). With
// `quitOnDestroy` the thread's loop is asked to end when the window goes. With an `icon`,
// the window is given it as its big and small icon (WM_SETICON), as ForceFocus gives its
// window the application's icon; baseline.exe itself has none. False (and nothing left
// behind) when the system refused anything.
bool Create(HINSTANCE instance, Window& window, bool quitOnDestroy, HICON icon = nullptr);

// Destroys the window if it still exists, then its font.
void Destroy(Window& window);

}  // namespace baseline
