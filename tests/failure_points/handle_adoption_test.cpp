// A window creation that returns a handle other than the window that got the first message
// (Wine has returned a stale one for a caption of a million characters) is a failed
// creation: the window the control adopted is destroyed, the failure reaches the caller,
// and the control makes its window again once the system answers truly.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/controls/form.h"
#include "tests/failure_points/import_table.h"
#include "tests/support/window_census.h"

namespace tests::failure_points {
namespace {

using CreateWindowFunction = HWND(WINAPI*)(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                                           LPVOID);
CreateWindowFunction g_createWindow = nullptr;

// Creates the window, then answers with a handle that names no window.
HWND WINAPI CreateWindowAnsweringAnother(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                                         int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                         LPVOID param) {
    HWND made = g_createWindow(exStyle, className, text, style, x, y, width, height, parent, menu, instance, param);
    return made ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xBAD0)) : nullptr;
}

TEST(HandleAdoption, AHandleOtherThanTheAdoptedWindowIsAFailedCreation) {
    const tests::Census before = tests::TakeCensus();
    auto* form = new ff::TForm(ff::Application);
    g_createWindow = reinterpret_cast<CreateWindowFunction>(
        ImportTable::Replace("CreateWindowExW", reinterpret_cast<void*>(&CreateWindowAnsweringAnother)));
    ASSERT_NE(g_createWindow, nullptr);
    bool failed = false;
    try {
        form->HandleNeeded();
    } catch (const ff::EOutOfResources&) {
        failed = true;
    }
    ImportTable::Replace("CreateWindowExW", reinterpret_cast<void*>(g_createWindow));
    EXPECT_TRUE(failed) << "the creation did not fail";
    EXPECT_EQ(tests::TakeCensus().windows, before.windows) << "the adopted window is left";

    HWND wnd = form->Handle();
    EXPECT_TRUE(IsWindow(wnd));
    EXPECT_EQ(GetWindowThreadProcessId(wnd, nullptr), GetCurrentThreadId());
    ff::Free(form);
    EXPECT_EQ(tests::TakeCensus().windows, before.windows) << "a window is left after the form is freed";
}

}  // namespace
}  // namespace tests::failure_points
