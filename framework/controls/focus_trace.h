// The focus trace: one line for each decision on the key, focus and failure paths, sent to
// the system's debug output, where a debugger or a debug-output viewer shows it (under
// Wine, WINEDEBUG=warn+debugstr prints it). With nobody listening, no line is even built.
#pragma once

#include <string>
#include <string_view>

namespace ff {

class TComponent;

namespace trace {

// Whether anyone may be listening: a debugger, a debug-output viewer that was running
// when the program started, or Wine's debug-string channel.
bool Listening();
// Sends one line (UTF-8) to the debug output.
void Write(const std::string& line);

// Builds and sends the line only when someone listens: Line([&] { return ...; }). A line
// that cannot be built or sent (out of memory) is dropped: the trace never changes what
// the program does, and some lines are written where nothing may be thrown (in the
// window-message guard's catch, inside the system's frame).
template <class MakeLine>
void Line(MakeLine&& make) noexcept {
    if (!Listening()) return;
    try {
        Write(make());
    } catch (...) {
    }
}

// A component's name for a line, "(none)" for none.
std::string Name(const TComponent* component);
// A key with the modifiers held now: "TAB", "Shift+TAB", "Right", "key 0x41".
std::string KeyName(unsigned virtualKey);
// A message quoted as it stands.
std::string Quoted(std::wstring_view text);

// The lines of the window's focus decisions, built here so that the code which decides
// reads as the decision. `why` says why `control` cannot take the focus.
std::string StoredActiveControlDropped(const TComponent* control, const std::string& why);
std::string ActiveControlRefused(const TComponent* control, const std::string& why, std::wstring_view failure);
// A navigation key sent on to SelectNext of `within`, from `from`.
std::string DialogKeySelectsNext(unsigned virtualKey, bool forward, const TComponent* from, bool overTabStops,
                                 const TComponent* within);
std::string ActivatedWithoutWindow(const TComponent* window, const TComponent* control);
std::string FocusGivenOnActivation(const TComponent* window, const TComponent* control);
// The window itself received the focus and hands it on to `control`.
std::string FocusHandedOn(const TComponent* window, const TComponent* control);

}  // namespace trace
}  // namespace ff
