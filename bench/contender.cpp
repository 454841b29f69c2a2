/*
 * Takes one contender through its life as a separate process: started from its path, timed until
 * edt1 has the focus, then ended through WM_CLOSE. Start and CloseCleanly record their own
 * failures with Fail; WaitForEdt1 just returns nothing and leaves reporting to its caller.
 */
#include "bench/contender.h"

#include <stdexcept>

#include "bench/failures.h"
#include "harness/drive/host_paths.h"
#include "harness/drive/window_search.h"
#include "harness/form2/form2_facts.h"

namespace bench {

std::string Label(const Contender& contender) { return harness::drive::Narrow(contender.name); }

namespace {

// Either program's edt1: an edit box (the system's "Edit" or the framework's "TEdit",
// built on it) holding edt1's text, in a visible top-level window.
bool IsEdt1(HWND wnd) {
    std::wstring cls = harness::drive::ClassOf(wnd);
    // Window class names ignore case but the comparison below does not, so "TEdit" becomes "tedit"
    // first.
    CharLowerBuffW(cls.data(), static_cast<DWORD>(cls.size()));
    if (cls != L"edit" && cls != L"tedit") return false;
    if (!IsWindowVisible(GetAncestor(wnd, GA_ROOT))) return false;
    return harness::drive::TextOf(wnd) == harness::form2::kEdt1Text;
}

}  // namespace

std::unique_ptr<harness::drive::Program> Start(const Contender& contender) {
    try {
        return std::make_unique<harness::drive::Program>(contender.path);
    } catch (const std::runtime_error& e) {
        Fail("could not start " + Label(contender) + ": " + e.what());
        return nullptr;
    }
}

std::optional<double> WaitForEdt1(const harness::drive::Program& program, DWORD timeoutMs) {
    if (!program.WaitForFocusWhere(IsEdt1, timeoutMs, 1)) return std::nullopt;
    // Read only after the poll succeeds, so the figure includes the polling delay.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - program.Started()).count();
}

bool CloseCleanly(harness::drive::Program& program, const Contender& contender) {
    HWND form = program.WaitForForm(0);
    // Posting does not wait for the program, so one stuck while closing costs at most the 10 s
    // below.
    if (form && PostMessageW(form, WM_CLOSE, 0, 0)) {
        const auto code = program.WaitForExit(10000);
        if (code && *code == 0) return true;
    }
    Fail(Label(contender) + ": did not end with exit code 0 after WM_CLOSE");
    return false;
}

}  // namespace bench
