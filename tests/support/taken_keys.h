// Every key message the loop takes from the queue while it lives, as a WH_GETMESSAGE hook
// on the thread sees them. (Under Wine 8 a WH_CALLWNDPROC hook sees only sent messages, not
// dispatched ones, so it cannot show a key-down reaching a window; what the loop takes, and
// whether a character message follows, can be seen.)
#pragma once

#include <windows.h>

namespace tests {

class TakenKeys {
public:
    TakenKeys();
    ~TakenKeys();
    TakenKeys(const TakenKeys&) = delete;
    TakenKeys& operator=(const TakenKeys&) = delete;

    // Whether the loop took `message` with `w` for `wnd` (for any window when none).
    bool Has(HWND wnd, UINT message, WPARAM w) const;
    // Forgets what was taken so far.
    void Clear();

    HHOOK hook = nullptr;
};

}  // namespace tests
