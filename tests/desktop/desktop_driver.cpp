// The program on a desktop with a window manager, driven as a user there drives it: every
// click and key goes in at the X level (the script beside this file performs it), because
// under a manager input made with SendInput inside Wine does not reach the windows. This
// driver starts the program, asks for each action with one line on its output, and after
// each reads from outside what the system shows: the focus, the active window, the boxes.
//
//   desktop_driver.exe PROGRAM
//
// Requests, one a line; the driver goes on once "done" comes back on its input (anything
// else fails the run with that reason):
//   managed               the program's window has the manager's frame around it
//   click X Y             a left click at that screen point
//   key KEYS              keys as xdotool names them (Tab, Return)
//   activate-other        a click on the title bar of another program's window
//   title-click           a click on the title of the program's window, on the frame
//   minimize              a click on the frame's minimize button
//   restore               Alt+Tab, which the manager takes to bring the window back
//   close                 Alt+F4, which the manager takes to close the window
// What it does is said on the error output; the exit code is 0 when every step showed what
// it should, else 1 with the reason.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/drive/driven_program.h"
#include "harness/drive/message_box.h"
#include "harness/drive/narrow.h"
#include "harness/drive/polling.h"
#include "harness/drive/window_search.h"
#include "harness/form2/form2_facts.h"

namespace {

using namespace harness::drive;

// Long enough for a loaded machine, short enough to end a hang.
constexpr DWORD kStepMs = 10000;
// How long a box that should not come is waited for: the refused request shows its box
// within a few milliseconds of the focus change that causes it.
constexpr DWORD kNoBoxMs = 700;

void Say(const std::string& text) {
    std::fprintf(stderr, "[desktop] %s\n", text.c_str());
    std::fflush(stderr);
}

[[noreturn]] void Fail(const std::string& reason) { throw std::runtime_error(reason); }

// Sends one request to the script and waits for it to be carried out.
void Ask(const std::string& request) {
    Say("asking: " + request);
    std::printf("%s\n", request.c_str());
    std::fflush(stdout);
    char answer[512] = {};
    if (!std::fgets(answer, sizeof answer, stdin)) Fail("no answer to '" + request + "'");
    answer[std::strcspn(answer, "\r\n")] = '\0';
    if (std::strcmp(answer, "done") != 0) Fail("'" + request + "' was not carried out: " + answer);
}

std::string NameOf(const Form2Windows& w, HWND wnd) {
    if (!wnd) return "no window";
    if (wnd == w.form) return "Form2";
    if (wnd == w.edt1) return "edt1";
    if (wnd == w.ck1) return "ck1";
    if (wnd == w.edt2) return "edt2";
    std::string name = "a window of class ";
    name += Narrow(ClassOf(wnd));
    return name;
}

// The texts of boxes, for a failure's reason.
std::string Texts(const std::vector<HWND>& boxes) {
    std::string texts;
    for (HWND box : boxes) {
        texts += " '";
        texts += Narrow(ReadBox(box).text);
        texts += '\'';
    }
    return texts.empty() ? " none" : texts;
}

bool Checked(HWND checkBox) { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The screen point `offset` from the stored place of `control` in the form's client area,
// which must lie on `wnd`: the manager's frame may not cover it.
POINT PointOn(const Form2Windows& w, HWND wnd, const harness::form2::ControlFacts& control,
              harness::form2::Offset offset) {
    POINT p{control.bounds.left + offset.x, control.bounds.top + offset.y};
    ClientToScreen(w.form, &p);
    if (HWND hit = WindowFromPoint(p); hit != wnd)
        Fail("the point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") lies on " + NameOf(w, hit) +
             ", not on " + Narrow(control.name));
    return p;
}

void Click(POINT p) { Ask("click " + std::to_string(p.x) + " " + std::to_string(p.y)); }

class Watch {
public:
    Watch(Program& program, const Form2Windows& w) : program_(program), w_(w) {}

    // The focus is on `wnd` and the form is the active, foreground window.
    void ExpectFocus(HWND wnd, const std::string& after) const {
        const bool arrived =
            WaitUntil([&] { return program_.Focus() == wnd && GetForegroundWindow() == w_.form; }, kStepMs);
        if (!arrived)
            Fail("after " + after + " the focus is on " + NameOf(w_, program_.Focus()) + " and the foreground is " +
                 NameOf(w_, GetForegroundWindow()) + ", expected " + NameOf(w_, wnd) + " in the active Form2");
    }

    // No box comes, and the focus stays where it is.
    void ExpectNoBox(const std::string& after) const {
        const HWND focus = program_.Focus();
        if (WaitUntil([&] { return !program_.Boxes().empty(); }, kNoBoxMs))
            Fail("a box after " + after + ":" + Texts(program_.Boxes()));
        if (program_.Focus() != focus)
            Fail("after " + after + " the focus moved on from " + NameOf(w_, focus) + " to " +
                 NameOf(w_, program_.Focus()));
    }

    // The link holds: ck1 cleared, edt2 disabled, as the first step left them.
    void ExpectCleared(const std::string& after) const {
        if (Checked(w_.ck1) || IsWindowEnabled(w_.edt2))
            Fail("after " + after + " ck1 is " + (Checked(w_.ck1) ? "checked" : "clear") + " and edt2 " +
                 (IsWindowEnabled(w_.edt2) ? "enabled" : "disabled") + ", expected clear and disabled");
    }

private:
    Program& program_;
    const Form2Windows& w_;
};

// TAB from edt1, passed on by ck1 to the disabled edt2: refused, in the one box, owned by
// Form2 and modal; Enter (the manager gives the box the keyboard) closes it, and the focus
// is back on ck1 with nothing passed on.
void TabIsRefusedInTheBox(Program& program, const Form2Windows& w, const Watch& watch, const std::string& when) {
    Ask("key Tab");
    HWND box = program.WaitForBox(nullptr, kStepMs);
    if (!box) Fail(when + ": no error box after TAB; the focus is on " + NameOf(w, program.Focus()));
    const Box seen = ReadBox(box);
    if (seen.text != harness::form2::kRefusalBoxText) Fail(when + ": the box says '" + Narrow(seen.text) + "'");
    if (seen.caption != harness::form2::kBoxCaption)
        Fail(when + ": the box is captioned '" + Narrow(seen.caption) + "'");
    if (seen.owner != w.form) Fail(when + ": the box is not owned by Form2");
    if (IsWindowEnabled(w.form)) Fail(when + ": Form2 can still be used while its box is up");
    if (!WaitUntil([&] { return GetForegroundWindow() == box; }, kStepMs))
        Fail(when + ": the box is not the active window");
    Ask("key Return");
    if (!WaitUntil([&] { return !IsWindow(box) && program.Boxes().empty(); }, kStepMs))
        Fail(when + ": after Enter on the box, boxes shown:" + Texts(program.Boxes()));
    if (!WaitUntil([&] { return IsWindowEnabled(w.form) != FALSE; }, kStepMs)) Fail(when + ": Form2 stayed disabled");
    watch.ExpectFocus(w.ck1, when + ", the box closed");
    watch.ExpectNoBox(when + ", the box closed");
    watch.ExpectCleared(when + ", the box closed");
}

void TheRefusal(Program& program, const Form2Windows& w, const Watch& watch) {
    Say("step 1: a click on the check box clears it and disables the second edit box");
    Click(PointOn(w, w.ck1, harness::form2::kCk1, harness::form2::kCk1BoxClick));
    if (!WaitUntil([&] { return !Checked(w.ck1) && !IsWindowEnabled(w.edt2); }, kStepMs))
        Fail("the click did not clear ck1 and disable edt2");
    watch.ExpectFocus(w.ck1, "the click on ck1");
    watch.ExpectNoBox("the click on ck1");

    Say("step 2: a click into the first edit box");
    Click(PointOn(w, w.edt1, harness::form2::kEdt1, harness::form2::kEdt1TextClick));
    watch.ExpectFocus(w.edt1, "the click into edt1");

    Say("step 3: TAB, refused, in the error box");
    TabIsRefusedInTheBox(program, w, watch, "step 3");
}

void Reactivation(Program& program, const Form2Windows& w, const Watch& watch) {
    Say("another program's window is activated; a click on Form2's title bar brings it back");
    Ask("activate-other");
    if (!WaitUntil([&] { return GetForegroundWindow() != w.form && !program.GuiInfo().hwndActive; }, kStepMs))
        Fail("Form2 is still active after the click on the other window");
    Ask("title-click");
    watch.ExpectFocus(w.ck1, "the click on the title bar");
    watch.ExpectNoBox("the click on the title bar");
    watch.ExpectCleared("the click on the title bar");
}

void MinimizeAndRestore(Program& program, const Form2Windows& w, const Watch& watch) {
    Say("the frame's minimize button, then Alt+Tab back");
    Ask("minimize");
    if (!WaitUntil([&] { return IsIconic(w.form) != FALSE; }, kStepMs)) Fail("Form2 was not minimized");
    if (!program.Boxes().empty()) Fail("a box after minimizing");
    Ask("restore");
    if (!WaitUntil([&] { return !IsIconic(w.form); }, kStepMs)) Fail("Form2 was not restored");
    watch.ExpectFocus(w.ck1, "the restore");
    watch.ExpectNoBox("the restore");
    watch.ExpectCleared("the restore");
    RECT client{};
    GetClientRect(w.form, &client);
    if (client.right != harness::form2::kClientWidth || client.bottom != harness::form2::kClientHeight)
        Fail("restored with a client area of " + std::to_string(client.right) + " x " + std::to_string(client.bottom));

    // The window still navigates: TAB from ck1 wraps round to edt1, and TAB again is refused.
    Ask("key Tab");
    watch.ExpectFocus(w.edt1, "TAB from ck1");
    TabIsRefusedInTheBox(program, w, watch, "TAB after the restore");
}

void Drive(const std::wstring& programPath) {
    Program program(programPath);
    const Form2Windows w = program.WaitForForm2Windows();
    if (!w.form || !w.edt1 || !w.ck1 || !w.edt2) Fail("Form2 or its controls did not appear");
    const Watch watch(program, w);
    Ask("managed");
    // The manager activates the new window itself: nothing here asks for the foreground.
    watch.ExpectFocus(w.edt1, "start-up");
    if (!Checked(w.ck1) || !IsWindowEnabled(w.edt2)) Fail("ck1 does not start checked with edt2 enabled");

    TheRefusal(program, w, watch);
    Reactivation(program, w, watch);
    MinimizeAndRestore(program, w, watch);

    Say("Alt+F4, which the manager turns into a request to close");
    Ask("close");
    const auto code = program.WaitForExit(kStepMs);
    if (!code) Fail("the program did not end after Alt+F4");
    if (*code != 0) Fail("exit code " + std::to_string(*code) + ", expected 0");
    Say("the program exited with code 0");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Lines end in "\n" alone both ways, as the script reading and writing them expects.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    if (argc != 2) {
        Say("usage: desktop_driver.exe PROGRAM");
        return 2;
    }
    try {
        Drive(argv[1]);
    } catch (const std::exception& e) {
        Say(std::string("error: ") + e.what());
        return 1;
    }
    Say("passed");
    return 0;
}
