/*
 * Composes the trace's lines and sends them to the debug output. Listening decides whether a line
 * is worth building; the caller then composes it from Name, KeyName and Quoted, or takes a whole
 * sentence from the builders at the end, and Write sends it. The builders return text and move no
 * focus themselves.
 */
#include "framework/controls/focus_trace.h"

#include <windows.h>

#include <cstdio>

#include "framework/base/text.h"
#include "framework/controls/component.h"

namespace ff::trace {

namespace {

// Wine prints OutputDebugStringA text as a warning of its "debugstr" channel; its ntdll
// says whether that class of the channel is on. Elsewhere the export does not exist.
bool WineShowsDebugStrings() {
    // The export reads this by layout, so order and sizes matter: one flag byte, then the name in
    // a fixed array, 16 bytes together.
    struct WineDebugChannel {
        unsigned char flags;
        char name[15];
    };
    using ChannelFlags = unsigned char(__cdecl*)(WineDebugChannel*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto flags = ntdll ? reinterpret_cast<ChannelFlags>(
                             reinterpret_cast<void*>(GetProcAddress(ntdll, "__wine_dbg_get_channel_flags")))
                       : nullptr;
    if (!flags) return false;
    WineDebugChannel channel{0, "debugstr"};
    constexpr unsigned char kWarnings = 1 << 2;
    return (flags(&channel) & kWarnings) != 0;
}

// A viewer keeps the shared buffer of debug output open while it runs.
bool ViewerRunning() {
    // Opened, never created: success means someone else holds the buffer. The handle is closed at
    // once, as keeping it would hold the buffer open after the viewer had gone.
    HANDLE buffer = OpenFileMappingW(FILE_MAP_READ, FALSE, L"DBWIN_BUFFER");
    if (!buffer) return false;
    CloseHandle(buffer);
    return true;
}

}  // namespace

// The first call settles the viewer and Wine answers for the rest of the run; the debugger is
// asked about each time, so one attached later is noticed.
bool Listening() {
    // Looked up once: a line costs a debugger check and nothing more when nobody listens.
    static const bool listenerAtStart = ViewerRunning() || WineShowsDebugStrings();
    return listenerAtStart || IsDebuggerPresent();
}

void Write(const std::string& line) {
    // The A form: Wine 8 prints only OutputDebugStringA text, and UTF-8 keeps the names.
    OutputDebugStringA(("ForceFocus: " + line + "\n").c_str());
}

std::string Name(const TComponent* component) {
    if (!component) return "(none)";
    if (component->Name().empty()) return std::string("a nameless ") + WideToUtf8(component->ClassName());
    return WideToUtf8(component->Name());
}

std::string KeyName(unsigned vk) {
    std::string name;
    switch (vk) {
    case VK_TAB: name = "TAB"; break;
    case VK_LEFT: name = "Left"; break;
    case VK_RIGHT: name = "Right"; break;
    case VK_UP: name = "Up"; break;
    case VK_DOWN: name = "Down"; break;
    case VK_SPACE: name = "Space"; break;
    case VK_RETURN: name = "Enter"; break;
    case VK_ESCAPE: name = "Esc"; break;
    // A modifier returns at once; falling through to the prefixes, a held Shift would read
    // "Shift+Shift".
    case VK_SHIFT: return "Shift";
    case VK_CONTROL: return "Ctrl";
    case VK_MENU: return "Alt";
    default: {
        if (vk >= VK_F1 && vk <= VK_F24) {
            // VK_F1 is 0x70, so 0x74 gives 0x74 - 0x70 + 1, "F5".
            name = "F" + std::to_string(vk - VK_F1 + 1);
            break;
        }
        // Even eight hex digits fit: 6 characters of prefix, 8 digits and the terminator take 15
        // of the 16.
        char code[16];
        std::snprintf(code, sizeof code, "key 0x%02X", vk);
        name = code;
        break;
    }
    }
    std::string held;
    // A negative result has the high bit set, which means the key is down. The fixed order gives
    // "Ctrl+Shift+TAB", whichever was pressed first.
    if (GetKeyState(VK_CONTROL) < 0) held += "Ctrl+";
    if (GetKeyState(VK_MENU) < 0) held += "Alt+";
    if (GetKeyState(VK_SHIFT) < 0) held += "Shift+";
    return held + name;
}

std::string Quoted(std::wstring_view text) {
    std::string quoted(1, '"');
    quoted += WideToUtf8(text);
    quoted += '"';
    return quoted;
}

std::string StoredActiveControlDropped(const TComponent* control, const std::string& why) {
    return "stored ActiveControl " + Name(control) + " dropped: " + why;
}

std::string ActiveControlRefused(const TComponent* control, const std::string& why, std::wstring_view failure) {
    return "ActiveControl := " + Name(control) + " refused: " + why + "; raises EInvalidOperation " + Quoted(failure);
}

std::string DialogKeySelectsNext(unsigned vk, bool forward, const TComponent* from, bool overTabStops,
                                 const TComponent* within) {
    return "dialog key " + KeyName(vk) + ": SelectNext " + (forward ? "forward" : "backward") + " from " + Name(from) +
           (overTabStops ? " over the tab stops of " : " among the controls of ") + Name(within);
}

std::string ActivatedWithoutWindow(const TComponent* window, const TComponent* control) {
    return Name(window) + " activated: " + Name(control) + " has no window; the focus stays on the window";
}

std::string FocusGivenOnActivation(const TComponent* window, const TComponent* control) {
    return Name(window) + " activated: the focus goes to " + Name(control) + " directly, no SetFocus";
}

std::string FocusHandedOn(const TComponent* window, const TComponent* control) {
    return Name(window) + " was given the focus: handed on to " + Name(control) + " directly, no SetFocus";
}

}  // namespace ff::trace
