#include "harness/drive/answered_run.h"

#include <algorithm>
#include <chrono>

namespace harness::drive {

AnsweredRun RunAnsweringBoxes(Program& program, const wchar_t* formClass, DWORD timeoutMs) {
    AnsweredRun run;
    std::vector<HWND> answered;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (program.Running() && std::chrono::steady_clock::now() < deadline) {
        const std::vector<HWND> boxes = program.Boxes();
        for (HWND wnd : boxes) {
            if (std::find(answered.begin(), answered.end(), wnd) != answered.end()) continue;
            Box box = ReadBox(wnd);
            if (box.text.empty()) continue;  // not set up yet
            run.boxes.push_back(box);
            answered.push_back(wnd);
            PressOk(wnd);
        }
        // Closed once the window is up and the program waits for input with no box shown
        // (a box's own loop is idle too, so the boxes are looked for again after that).
        if (!run.shown && boxes.empty() && WaitForInputIdle(program.Process(), 0) == 0 && program.Boxes().empty()) {
            const auto forms = program.TopLevelWindows(formClass, nullptr, true);
            if (!forms.empty() && PostMessageW(forms.front(), WM_CLOSE, 0, 0)) run.shown = true;
        }
        Sleep(20);
    }
    const auto code = program.WaitForExit(0);
    run.hung = !code.has_value();
    run.exitCode = code.value_or(0);
    return run;
}

}  // namespace harness::drive
