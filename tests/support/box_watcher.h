// Watches for the message boxes the program shows, reads each real box (text, caption,
// owner, visible buttons, icon, and what the rest of the program looks like meanwhile) and
// presses its OK button, so a test sees exactly what a user saw.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tests {

struct BoxSeen {
    std::wstring text;  // the static text control 0xFFFF
    std::wstring caption;
    HWND owner = nullptr;
    std::vector<int> buttons;  // control ids of the push buttons, in z-order
    bool stopIcon = false;     // the system's error icon is shown
    HWND focusWhileShown = nullptr;
    HWND capture = nullptr;            // the thread's mouse capture while the box is shown
    std::vector<HWND> enabledWindows;  // the thread's other top-level windows still enabled
};

class BoxWatcher {
public:
    // Installs a thread-local hook that reads each box when it has been set up, before it
    // runs; every box is pressed when `press` is true.
    explicit BoxWatcher(bool press = true);
    virtual ~BoxWatcher();
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    const std::vector<BoxSeen>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

protected:
    // Reads `box` (a dialog just set up, a message box or another) and presses it. A test
    // that counts what the program does overrides it to keep this look out of the count.
    virtual void Look(HWND box);

private:
    static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l);
    static BoxWatcher* current_;
    HHOOK hook_ = nullptr;
    bool press_;
    std::vector<BoxSeen> boxes_;
};

// The text of a window.
std::wstring WindowText(HWND wnd);

}  // namespace tests
