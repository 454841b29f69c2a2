/*
 * Records the key messages that the thread's loop removes from its queue while a TakenKeys lives.
 * The list is shared by all instances, so constructing one empties it.
 */
#include "tests/support/taken_keys.h"

#include <vector>

namespace tests {

namespace {

std::vector<MSG> g_taken;

LRESULT CALLBACK RecordTaken(int code, WPARAM removed, LPARAM l) {
    const auto* msg = reinterpret_cast<const MSG*>(l);
    // Messages only peeked at are skipped, or one key could be recorded twice.
    if (code == HC_ACTION && removed == PM_REMOVE && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        g_taken.push_back(*msg);
    return CallNextHookEx(nullptr, code, removed, l);
}

}  // namespace

TakenKeys::TakenKeys() {
    g_taken.clear();
    hook = SetWindowsHookExW(WH_GETMESSAGE, &RecordTaken, nullptr, GetCurrentThreadId());
}

TakenKeys::~TakenKeys() {
    if (hook) UnhookWindowsHookEx(hook);
}

// A null `wnd` matches messages for any window.
bool TakenKeys::Has(HWND wnd, UINT message, WPARAM w) const {
    for (const MSG& m : g_taken)
        if ((!wnd || m.hwnd == wnd) && m.message == message && m.wParam == w) return true;
    return false;
}

void TakenKeys::Clear() { g_taken.clear(); }

}  // namespace tests
