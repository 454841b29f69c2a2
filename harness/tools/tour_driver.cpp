// The guided tour, driven from outside as a user works the window: starts the program,
// performs the three steps its window lists with real mouse and keyboard input, checks
// after each one what the system shows, and asks for a picture of each. Then Alt+F4, after
// which the program must end with exit code 0.
//
//   tour_driver.exe PROGRAM [--mended] [--no-pictures]
//
// PROGRAM is ForceFocus.exe or another build of it (a host path is taken as Wine maps it).
// --mended: the program has the mended check box, so TAB must show no box and leave the
// focus on the check box.
//
// A picture is asked for with one line on the output,
//   shot STEP NAME LEFT TOP RIGHT BOTTOM
// STEP and NAME name the picture, the rest is the screen rectangle that holds the windows
// it shows; the driver goes on once a line "taken" comes back on its input (scripts/tour.sh
// takes the picture meanwhile). --no-pictures asks for none. What it does is said on the
// error output; the exit code is 0 when every step showed what it should, else 1, with
// the reason.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/rules/title_rule.h"
#include "harness/drive/driven_program.h"
#include "harness/drive/host_paths.h"
#include "harness/drive/message_box.h"
#include "harness/drive/polling.h"
#include "harness/drive/send_input.h"
#include "harness/drive/window_search.h"
#include "harness/form2/form2_facts.h"

namespace {

using namespace harness::drive;

bool g_pictures = true;

void Say(const std::string& text) {
    std::fprintf(stderr, "[tour] %s\n", text.c_str());
    std::fflush(stderr);
}

[[noreturn]] void Fail(const std::string& reason) { throw std::runtime_error(reason); }

std::string Quoted(const std::wstring& text) {
    std::string quoted(1, '\'');
    quoted += Narrow(text);
    quoted += '\'';
    return quoted;
}

using Clock = std::chrono::steady_clock;

// Waits until the screen shows what the program painted: what it paints reaches the X
// server only when Wine flushes the window's surface, which nothing outside the program
// can see, so this waits as long as the screen has been seen to need, with room to spare.
// A blinking caret shows for one blink time and hides for the next, counted from the
// moment the focus arrived; then the wait ends in the middle of a phase that shows it.
void WaitForTheScreen(const Program& program, Clock::time_point focusArrived) {
    const Clock::time_point settled = Clock::now() + std::chrono::milliseconds(700);
    Clock::time_point until = settled;
    const UINT blink = GetCaretBlinkTime();
    if (program.GuiInfo().hwndCaret && blink != 0 && blink != INFINITE) {
        const std::chrono::milliseconds period(2 * blink);
        until = focusArrived + period + period / 4;
        while (until < settled) until += period;
    }
    std::this_thread::sleep_until(until);
}

// Asks for a picture of `windows` and waits until it has been taken.
void Picture(const Program& program, Clock::time_point focusArrived, int step, const char* name,
             std::initializer_list<HWND> windows) {
    if (!g_pictures) return;
    WaitForTheScreen(program, focusArrived);
    RECT all{};
    for (HWND wnd : windows) {
        RECT r{};
        if (!GetWindowRect(wnd, &r) || r.right <= r.left || r.bottom <= r.top)
            Fail("no place on the screen for the window of picture " + std::string(name));
        UnionRect(&all, &all, &r);
    }
    std::printf("shot %d %s %ld %ld %ld %ld\n", step, name, all.left, all.top, all.right, all.bottom);
    std::fflush(stdout);
    char answer[64] = {};
    if (!std::fgets(answer, sizeof answer, stdin)) Fail("no answer to the request for picture " + std::string(name));
    answer[std::strcspn(answer, "\r\n")] = '\0';
    if (std::strcmp(answer, "taken") != 0) Fail("picture " + std::string(name) + " was not taken: " + answer);
}

// The screen point `offset` from the stored place of `control` in the form's client area;
// it must lie on `wnd`, or the window is not where the facts say.
POINT PointOn(HWND form, HWND wnd, const harness::form2::ControlFacts& control, harness::form2::Offset offset) {
    POINT p{control.bounds.left + offset.x, control.bounds.top + offset.y};
    ClientToScreen(form, &p);
    HWND hit = WindowFromPoint(p);
    if (hit != wnd)
        Fail("the point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") lies on " +
             Quoted(hit ? ClassOf(hit) : L"no window") + ", not on " + Narrow(control.name));
    return p;
}

bool Checked(HWND checkBox) { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The captions of the program's boxes on the screen, for a failure's reason.
std::string BoxCaptions(const Program& program) {
    std::string captions;
    for (HWND box : program.Boxes()) {
        captions += ' ';
        captions += Quoted(TextOf(box));
    }
    return captions.empty() ? " none" : captions;
}

void Tour(const std::wstring& programPath, bool mended) {
    Program program(programPath);
    // The caption the program gives its boxes: its title, by the title rule.
    const std::wstring title = ff::rules::TitleFromModulePath(program.Path(), [](std::wstring& s) {
        if (!s.empty()) CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    });
    Say("started " + Narrow(program.Path()) + "; its boxes are captioned " + Quoted(title));

    const Form2Windows w = program.WaitForForm2Windows();
    if (!w.form) Fail("the window " + Quoted(harness::form2::kCaption) + " did not appear");
    if (!w.edt1 || !w.ck1 || !w.edt2 || !w.txt1 || !w.txt2) Fail("Form2 lacks some of its five controls");
    RECT client{};
    GetClientRect(w.form, &client);
    if (client.right != harness::form2::kClientWidth || client.bottom != harness::form2::kClientHeight)
        Fail("client area " + std::to_string(client.right) + " x " + std::to_string(client.bottom) + ", expected " +
             std::to_string(harness::form2::kClientWidth) + " x " + std::to_string(harness::form2::kClientHeight));
    if (!program.WaitForFocus(w.edt1)) Fail("the focus did not start in edt1");
    Clock::time_point focusArrived = Clock::now();
    if (!MakeForeground(w.form)) Fail("Form2 could not be made the foreground window");
    if (!Checked(w.ck1) || !IsWindowEnabled(w.edt2)) Fail("ck1 does not start checked with edt2 enabled");
    Picture(program, focusArrived, 0, "start", {w.form});

    Say("step 1: click the check box (it clears and disables the 2nd edit box)");
    ClickAt(PointOn(w.form, w.ck1, harness::form2::kCk1, harness::form2::kCk1BoxClick));
    if (!WaitUntil([&] { return !Checked(w.ck1) && !IsWindowEnabled(w.edt2); }, 5000))
        Fail("the click did not clear ck1 and disable edt2");
    if (!program.WaitForFocus(w.ck1)) Fail("the click on ck1 did not give it the focus");
    focusArrived = Clock::now();
    if (!program.Boxes().empty()) Fail("a box after the click on ck1:" + BoxCaptions(program));
    Picture(program, focusArrived, 1, "cleared", {w.form});

    Say("step 2: click into the 1st edit box");
    ClickAt(PointOn(w.form, w.edt1, harness::form2::kEdt1, harness::form2::kEdt1TextClick));
    if (!program.WaitForFocus(w.edt1)) Fail("the click into edt1 did not give it the focus");
    focusArrived = Clock::now();
    Picture(program, focusArrived, 2, "edt1", {w.form});

    Say("step 3: TAB");
    SendKeyStroke(VK_TAB);
    if (mended) {
        // The mended check box passes the focus on only to a control that can take it.
        if (WaitUntil([&] { return !program.Boxes().empty(); }, 2000))
            Fail("the mended program showed a box after TAB:" + BoxCaptions(program));
        if (program.Focus() != w.ck1) Fail("the focus did not stay on ck1 after TAB");
        Picture(program, focusArrived, 3, "focus-stays", {w.form});
    } else {
        HWND box = program.WaitForBox(title.c_str(), 5000);
        if (!box) Fail("no error box captioned " + Quoted(title) + " after TAB; boxes:" + BoxCaptions(program));
        const Box seen = ReadBox(box);
        const std::wstring refusal = harness::form2::kRefusalBoxText;
        if (seen.text != refusal) Fail("the error box says " + Quoted(seen.text) + ", expected " + Quoted(refusal));
        Picture(program, Clock::now(), 3, "error-box", {w.form, box});

        Say("pressing OK (Enter)");
        SendKeyStroke(VK_RETURN);
        if (!WaitUntil([&] { return !IsWindow(box); }, 10000)) Fail("the error box did not close");
        if (!program.WaitForFocus(w.ck1)) Fail("the focus is not on ck1 after the box");
        focusArrived = Clock::now();
        // No second box follows the return of the focus.
        if (WaitUntil([&] { return !program.Boxes().empty(); }, 500))
            Fail("a second box appeared after the first was closed:" + BoxCaptions(program));
        Picture(program, focusArrived, 4, "after-box", {w.form});
    }

    Say("closing the window (Alt+F4)");
    SendKeyStroke(VK_F4, kAlt);
    const auto code = program.WaitForExit(20000);
    if (!code) Fail("the program did not end after Alt+F4");
    Say(Narrow(program.FileName()) + " exited with code " + std::to_string(*code));
    if (*code != 0) Fail("exit code " + std::to_string(*code) + ", expected 0");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Lines end in "\n" alone both ways, as the shell reading and writing them expects.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    std::wstring programPath;
    bool mended = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--mended")
            mended = true;
        else if (arg == L"--no-pictures")
            g_pictures = false;
        else if (programPath.empty() && arg.rfind(L"--", 0) != 0)
            programPath = arg;
        else {
            Say("unexpected argument " + Quoted(arg));
            return 2;
        }
    }
    if (programPath.empty()) {
        Say("usage: tour_driver.exe PROGRAM [--mended] [--no-pictures]");
        return 2;
    }
    try {
        Tour(programPath, mended);
    } catch (const std::exception& e) {
        Say(std::string("error: ") + e.what());
        return 1;
    }
    Say("tour done");
    return 0;
}
