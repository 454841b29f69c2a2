// Messages as the framework's controls see them, and the private messages it uses.
#pragma once

#include <windows.h>

#include <functional>

namespace ff {

class TComponent;

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

using TNotifyEvent = std::function<void(TComponent* sender)>;

// Messages that the framework reflects back to the control they concern: a key-down
// offered by the loop before translation, and a parent's WM_COMMAND about a child.
constexpr UINT CN_BASE = WM_APP + 0x2000;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
// A parent's WM_CTLCOLOR* about a child: the child's control chooses its own colours.
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;

inline bool IsControlNotification(UINT msg) { return msg >= CN_BASE && msg <= CN_BASE + 0x3FF; }

}  // namespace ff
