// The window as start-up leaves it: read from the real system windows, not from the
// framework's own fields, at 96 dots per inch.
#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/application/application.h"
#include "framework/base/text.h"
#include "tests/support/box_watcher.h"
#include "tests/support/form_fixture.h"
#include "tests/support/pump.h"
#include "tests/support/window_oracle.h"
#include "tests/support/window_probe.h"

namespace tests {
namespace {

using ff::rules::Bounds;

LONG Style(HWND wnd) { return GetWindowLongW(wnd, GWL_STYLE); }
LONG ExStyle(HWND wnd) { return GetWindowLongW(wnd, GWL_EXSTYLE); }

// Every start-up test also watches for message boxes from the moment the window is made:
// a clean start shows none.
class StartupTest : public Form2Test {
protected:
    void SetUp() override {
        boxes = std::make_unique<BoxWatcher>();
        Form2Test::SetUp();
    }
    void TearDown() override {
        Form2Test::TearDown();
        boxes.reset();
    }

    struct ControlFacts {
        const wchar_t* name;
        ff::TWinControl* control;
        Bounds bounds;  // for ck1 only left and top: its size is fitted to its caption
        std::wstring text;
        int tabOrder;
        bool tabStop;
    };
    static ControlFacts Facts(const harness::form2::ControlFacts& stored, ff::TWinControl* control, std::wstring text) {
        return {stored.name, control, StoredBounds(stored), std::move(text), stored.tabOrder, stored.tabStop};
    }
    std::vector<ControlFacts> Controls() const {
        return {
            Facts(harness::form2::kEdt1, form->edt1, harness::form2::kEdt1Text),
            Facts(harness::form2::kCk1, form->ck1, harness::form2::kCk1Caption),
            Facts(harness::form2::kEdt2, form->edt2, harness::form2::kEdt2Text),
            Facts(harness::form2::kTxt1, form->txt1, harness::form2::kTxt1Caption),
            Facts(harness::form2::kTxt2, form->txt2, harness::form2::kTxt2Caption),
        };
    }

    std::unique_ptr<BoxWatcher> boxes;
};

TEST_F(StartupTest, WindowShowsItsStoredDescription) {
    EXPECT_TRUE(boxes->Boxes().empty()) << "a box during start-up: " << testing::PrintToString(boxes->Boxes()[0].text);
    HWND wnd = form->Handle();
    EXPECT_EQ(WindowText(wnd), harness::form2::kCaption);
    const SIZE client = ClientSize(wnd);
    EXPECT_EQ(client.cx, harness::form2::kClientWidth);
    EXPECT_EQ(client.cy, harness::form2::kClientHeight);
    EXPECT_EQ(form->ClientWidth(), harness::form2::kClientWidth);
    EXPECT_EQ(form->ClientHeight(), harness::form2::kClientHeight);

    std::vector<RECT> rects;
    for (const ControlFacts& c : Controls()) {
        SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(std::wstring(c.name)));
        ASSERT_NE(c.control, nullptr);
        ASSERT_TRUE(c.control->HandleAllocated());
        HWND h = c.control->Handle();
        EXPECT_EQ(c.control->Name(), c.name);
        EXPECT_EQ(GetParent(h), wnd);
        EXPECT_TRUE(IsWindowVisible(h));
        EXPECT_TRUE(IsWindowEnabled(h));

        Bounds expected = c.bounds;
        if (c.control == form->ck1) {
            // ck1 fits its caption: "the faulty JVcheckbox" measures 115 x 13 in Tahoma -11
            // (measured under Wine); the check mark is OBM_CHECKBOXES (56 x 39) / (4, 3) = 14 x 13;
            // width 115 + 14 + 8 = 137, height max(13, 13 + 4) = 17.
            expected.width = 137;
            expected.height = 17;
        }
        const Bounds real = BoundsInParent(h);
        EXPECT_EQ(real, expected);
        EXPECT_EQ((Bounds{c.control->Left(), c.control->Top(), c.control->Width(), c.control->Height()}), real)
            << "the control's fields disagree with its window";

        EXPECT_EQ(WindowText(h), c.text);
        EXPECT_EQ(c.control->TabOrder(), c.tabOrder);
        EXPECT_EQ(c.control->TabStop(), c.tabStop);

        // Every control draws with the window's font.
        const LOGFONTW font = FontOfWindow(h);
        EXPECT_EQ(font.lfHeight, -11);
        EXPECT_STREQ(font.lfFaceName, L"Tahoma");
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_FALSE(font.lfItalic);

        RECT r{};
        GetWindowRect(h, &r);
        rects.push_back(r);
    }

    std::vector<ff::TWinControl*> order;
    form->GetTabOrderList(order);
    EXPECT_EQ(order, (std::vector<ff::TWinControl*>{form->edt1, form->ck1, form->edt2, form->txt1, form->txt2}));

    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            RECT overlap;
            EXPECT_FALSE(IntersectRect(&overlap, &rects[i], &rects[j]))
                << "controls " << i << " and " << j << " overlap";
        }

    // And every stored property, judged from outside against the stored description.
    const std::vector<std::string> mismatches = StoredWindowMismatches(wnd, OracleStage::kShown);
    EXPECT_TRUE(mismatches.empty()) << Joined(mismatches);
}

TEST_F(StartupTest, FirstActivationFocusesEdt1WithItsTextSelected) {
    EXPECT_TRUE(boxes->Boxes().empty());
    HWND wnd = form->Handle();
    EXPECT_EQ(GetActiveWindow(), wnd);
    EXPECT_EQ(GetForegroundWindow(), wnd);
    EXPECT_FALSE(IsZoomed(wnd));
    EXPECT_FALSE(IsIconic(wnd));
    EXPECT_EQ(form->WindowState(), ff::TWindowState::wsNormal);

    EXPECT_EQ(GetFocus(), form->edt1->Handle());
    EXPECT_EQ(form->ActiveControl(), form->edt1);
    EXPECT_EQ(form->FocusedControl(), form->edt1);
    DWORD start = 99, end = 99;
    SendMessageW(form->edt1->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 7u);

    EXPECT_EQ(SendMessageW(form->ck1->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(form->ck1->State(), ff::TCheckBoxState::cbChecked);
    EXPECT_TRUE(IsWindowEnabled(form->edt2->Handle()));
    EXPECT_TRUE(form->edt2->Enabled());
}

TEST_F(StartupTest, StylesTitleIconAndTaskbarOwnership) {
    HWND wnd = form->Handle();
    const LONG style = Style(wnd);
    for (LONG bit : {WS_CAPTION, WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(style & bit, bit) << std::hex << "form style 0x" << style << " lacks 0x" << bit;
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0);

    // The main window owns its taskbar button itself.
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), nullptr);
    EXPECT_EQ(ExStyle(wnd) & WS_EX_APPWINDOW, WS_EX_APPWINDOW);
    EXPECT_EQ(ExStyle(wnd) & WS_EX_TOOLWINDOW, 0);

    // ... and the application window is never seen, never activated and has no button.
    HWND app = ff::Application->Handle();
    ASSERT_NE(app, nullptr);
    wchar_t cls[64] = {};
    GetClassNameW(app, cls, 64);
    EXPECT_STREQ(cls, L"TApplication");
    EXPECT_EQ(ExStyle(app) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    EXPECT_EQ(ExStyle(app) & WS_EX_NOACTIVATE, WS_EX_NOACTIVATE);
    EXPECT_EQ(ExStyle(app) & WS_EX_APPWINDOW, 0);
    EXPECT_FALSE(IsWindowVisible(app));
    EXPECT_EQ(WindowText(app), L"");

    for (ff::TEdit* edit : {form->edt1, form->edt2}) {
        EXPECT_EQ(ExStyle(edit->Handle()) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE) << testing::PrintToString(edit->Name());
        EXPECT_EQ(Style(edit->Handle()) & ES_NOHIDESEL, 0)
            << testing::PrintToString(edit->Name()) << " keeps its selection shown";
    }
    for (ff::TStaticText* text : {form->txt1, form->txt2}) {
        const LONG s = Style(text->Handle());
        EXPECT_EQ(s & SS_SUNKEN, SS_SUNKEN) << testing::PrintToString(text->Name());
        EXPECT_EQ(s & SS_TYPEMASK, SS_LEFT) << testing::PrintToString(text->Name());
    }
    const LONG box = Style(form->ck1->Handle());
    EXPECT_EQ(box & BS_CENTER, BS_LEFT);
    EXPECT_EQ(box & BS_VCENTER, BS_VCENTER);
    EXPECT_EQ(box & (BS_LEFTTEXT | BS_MULTILINE), 0) << "check mark on the left, caption on one line";
    const LONG kind = box & BS_TYPEMASK;
    EXPECT_TRUE(kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE)
        << "button kind " << kind << " is not a check box";

    // Title by the title rule from this executable's name.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring file = path;
    ASSERT_GE(file.size(), 17u);
    ASSERT_EQ(file.substr(file.size() - 17), L"\\window_tests.exe") << "the title below assumes this file name";
    EXPECT_EQ(ff::Application->Title(), L"window_tests");

    // The icon is the program's "MAINICON", and the window shows it having none of its own.
    HICON icon = ff::Application->Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    // What the title bar and the taskbar button show of a window with no icon of its own:
    // its class's icons, big and small.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(wnd, WM_GETICON, ICON_BIG, 0)), nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(wnd, WM_GETICON, ICON_SMALL, 0)), nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(wnd, GCLP_HICON)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(wnd, GCLP_HICONSM)), icon);
}

// The title is taken from the program's whole path: read into a buffer too short for it, the
// path is read again into a larger one, never kept cut short or with a NUL inside (which a
// path of 256 characters or more would otherwise put into the title).
TEST(StartupTitle, TheModulesPathIsReadWholeWhateverTheBufferItStartsWith) {
    wchar_t large[32768] = {};
    const DWORD length = GetModuleFileNameW(nullptr, large, 32768);
    ASSERT_GT(length, 17u);
    const std::wstring whole(large, length);
    for (unsigned start : {1u, 8u, unsigned(length) - 1, unsigned(length), unsigned(length) + 1, 260u}) {
        SCOPED_TRACE(start);
        const std::wstring read = ff::ModuleFileName(nullptr, start);
        EXPECT_EQ(read, whole);
        EXPECT_EQ(read.find(L'\0'), std::wstring::npos);
    }
}

// A window moved and resized after it was shown, then created again by the system (as a
// change that only a new window can show does): it comes back where it was, at its size,
// still the main window with its own taskbar button, with all its controls.
TEST_F(StartupTest, RecreatedWindowKeepsItsPlaceSizeAndTaskbarButton) {
    HWND old = form->Handle();
    RECT frame{};
    GetWindowRect(old, &frame);
    const SIZE oldClient = ClientSize(old);
    const int frameW = (frame.right - frame.left) - oldClient.cx, frameH = (frame.bottom - frame.top) - oldClient.cy;
    ASSERT_TRUE(SetWindowPos(old, nullptr, 123, 77, 600 + frameW, 320 + frameH, SWP_NOZORDER | SWP_NOACTIVATE));
    PumpFor(30);
    EXPECT_EQ((Bounds{form->Left(), form->Top(), form->Width(), form->Height()}),
              (Bounds{123, 77, 600 + frameW, 320 + frameH}))
        << "the form's bounds follow its window";

    form->RecreateWnd();
    ASSERT_TRUE(PumpUntil([this] { return form->Active() && FocusedByWindows() == form->edt1; }))
        << "the new window did not come up with the focus back in edt1";
    HWND wnd = form->Handle();
    EXPECT_NE(wnd, old);
    EXPECT_FALSE(IsWindow(old));
    RECT now{};
    GetWindowRect(wnd, &now);
    EXPECT_EQ(now.left, 123);
    EXPECT_EQ(now.top, 77);
    EXPECT_EQ(ClientSize(wnd).cx, 600);
    EXPECT_EQ(ClientSize(wnd).cy, 320);
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), nullptr) << "the main window has no owner";
    EXPECT_EQ(ExStyle(wnd) & WS_EX_APPWINDOW, WS_EX_APPWINDOW);
    for (const ControlFacts& c : Controls()) {
        ASSERT_TRUE(c.control->HandleAllocated()) << testing::PrintToString(c.control->Name());
        EXPECT_EQ(GetParent(c.control->Handle()), wnd) << testing::PrintToString(c.control->Name());
    }
}

TEST_F(StartupTest, ResizingNeitherMovesNorResizesControls) {
    HWND wnd = form->Handle();
    std::vector<std::pair<ff::TWinControl*, Bounds>> before;
    for (const ControlFacts& c : Controls()) before.emplace_back(c.control, BoundsInParent(c.control->Handle()));
    RECT frame{};
    GetWindowRect(wnd, &frame);
    const SIZE client = ClientSize(wnd);
    const int frameW = (frame.right - frame.left) - client.cx, frameH = (frame.bottom - frame.top) - client.cy;

    struct Resize {
        const char* what;
        int clientW, clientH;
    };
    for (const Resize& r :
         {Resize{"bigger", 900, 700}, Resize{"smaller than the contents", 200, 120},
          Resize{"back to the stored size", harness::form2::kClientWidth, harness::form2::kClientHeight}}) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(SetWindowPos(wnd, nullptr, 0, 0, r.clientW + frameW, r.clientH + frameH,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        PumpFor(30);
        ASSERT_EQ(ClientSize(wnd).cx, r.clientW) << "the resize did not happen";
        ASSERT_EQ(ClientSize(wnd).cy, r.clientH);
        for (const auto& [control, bounds] : before) {
            EXPECT_EQ(BoundsInParent(control->Handle()), bounds) << testing::PrintToString(control->Name());
            EXPECT_EQ((Bounds{control->Left(), control->Top(), control->Width(), control->Height()}), bounds);
        }
        EXPECT_EQ(Style(wnd) & (WS_HSCROLL | WS_VSCROLL), 0) << "a scroll bar appeared";
        EXPECT_EQ(form->WindowState(), ff::TWindowState::wsNormal);
    }
}

// Coming back to the window gives the focus straight back to the control that last had it:
// the system's focus call, never a control's own focus operation, so the check box does not
// pass it on to edt2 (and cannot fail when edt2 is disabled), and nobody is entered or left.
TEST_F(StartupTest, ReactivationReturnsFocusToActiveControlDirectly) {
    struct Case {
        const char* what;
        ff::TWinControl* control;
        bool checked;
    };
    const Case cases[] = {
        {"edt1", form->edt1, true},
        {"ck1 checked", form->ck1, true},
        {"edt2", form->edt2, true},
        {"ck1 cleared, edt2 disabled", form->ck1, false},
    };
    RecordNotifications();
    HWND other = CreateTopLevel(L"another window of the test");
    ASSERT_NE(other, nullptr);
    HWND wnd = form->Handle();
    // Three ways away and back. Another window takes the activation and the focus, and gives
    // them back; or the window is minimized and restored from its system menu; or the
    // window itself is given the focus while it stays active, as Windows gives it on a
    // restore from the taskbar (there the activation comes while the window is still
    // minimized, when no control can take the focus, and none follows the restore), and the
    // window hands it on to its active control. Under Wine the restore activates the window
    // again, which gives the focus back first, so only the third route shows the hand-on.
    struct Route {
        const char* what;
        std::function<bool()> leave, comeBack;
    };
    const Route routes[] = {
        {"another window in between",
         [&] {
             SetForegroundWindow(other);
             return PumpUntil(
                 [&] { return GetActiveWindow() == other && !form->Active() && FocusedByWindows() == nullptr; });
         },
         [&] {
             SetForegroundWindow(wnd);
             return true;
         }},
        {"minimized and restored",
         [&] {
             PostMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
             return PumpUntil([&] { return IsIconic(wnd) != FALSE; });
         },
         [&] {
             PostMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
             return PumpUntil([&] { return !IsIconic(wnd); });
         }},
        {"the window itself given the focus",
         [&] {
             ::SetFocus(wnd);
             return true;
         },
         [] { return true; }},
    };
    for (const Route& route : routes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(route.what) + ", " + c.what);
            ff::TWinControl* target = c.control;
            ::SetFocus(target->Handle());
            ASSERT_EQ(GetFocus(), target->Handle());
            form->ck1->SetChecked(c.checked);
            ASSERT_EQ(IsWindowEnabled(form->edt2->Handle()) != FALSE, c.checked);
            ASSERT_EQ(form->ActiveControl(), target);
            notifications.clear();
            boxes->Clear();

            ASSERT_TRUE(route.leave()) << "the window did not go";

            ASSERT_TRUE(route.comeBack()) << "the window did not come back";
            EXPECT_TRUE(PumpUntil([&] { return form->Active() && GetFocus() == target->Handle(); }))
                << "focus is on "
                << (FocusedByWindows() ? testing::PrintToString(FocusedByWindows()->Name()) : "nothing");
            PumpFor(30);
            EXPECT_EQ(GetFocus(), target->Handle());
            EXPECT_EQ(form->ActiveControl(), target);
            EXPECT_TRUE(notifications.empty()) << testing::PrintToString(notifications);
            EXPECT_TRUE(boxes->Boxes().empty()) << "a box: " << testing::PrintToString(boxes->Boxes()[0].text);
        }
    DestroyWindow(other);
}

// The process parameters that a parent hands over at start-up, as far as the start-up
// position (STARTUPINFO dwX, dwY and STARTF_USEPOSITION). The system's public header shows
// only the head of this record.
struct ProcessParameters {
    ULONG allocationSize, size, flags, debugFlags;
    HANDLE console;
    ULONG consoleFlags;
    HANDLE stdInput, stdOutput, stdError;
    UNICODE_STRING currentDirectory;
    HANDLE currentDirectoryHandle;
    UNICODE_STRING dllPath, imagePathName, commandLine;
    PWSTR environment;
    ULONG x, y, xSize, ySize, xCountChars, yCountChars, fillAttribute, startFlags, showWindow;
};
static_assert(offsetof(ProcessParameters, commandLine) == offsetof(RTL_USER_PROCESS_PARAMETERS, CommandLine));

// While it lives, the process looks as if its parent had asked for a start-up position. The
// system puts a new overlapped window created at CW_USEDEFAULT there, and only such a
// window, which tells a default placement from one at a fixed point even where the
// default place is the screen's top-left corner (Wine's is).
class StartupPosition {
public:
    StartupPosition(ULONG x, ULONG y)
        : p_(reinterpret_cast<ProcessParameters*>(NtCurrentTeb()->ProcessEnvironmentBlock->ProcessParameters)),
          saved_(*p_) {
        p_->startFlags |= STARTF_USEPOSITION;
        p_->x = x;
        p_->y = y;
    }
    ~StartupPosition() {
        p_->startFlags = saved_.startFlags;
        p_->x = saved_.x;
        p_->y = saved_.y;
    }
    StartupPosition(const StartupPosition&) = delete;
    StartupPosition& operator=(const StartupPosition&) = delete;

private:
    ProcessParameters* p_;
    ProcessParameters saved_;
};

constexpr int kStartX = 157, kStartY = 91;

// Creates Form2 as start-up does while a start-up position is set and records what its
// system window was created with.
class StartupPlacementTest : public Form2Test {
protected:
    struct Creation {
        int x, y, cx, cy;
        LONG style;
        DWORD exStyle;
        HWND parent;
    };

    void SetUp() override {
        creations_ = &creations;
        hook_ = SetWindowsHookExW(WH_CBT, &Record, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook_, nullptr);
        {
            StartupPosition at(kStartX, kStartY);
            Form2Test::SetUp();
        }
        UnhookWindowsHookEx(hook_);
        hook_ = nullptr;
    }
    void TearDown() override {
        if (hook_) UnhookWindowsHookEx(hook_);
        creations_ = nullptr;
        Form2Test::TearDown();
    }

    std::vector<Creation> creations;

private:
    static LRESULT CALLBACK Record(int code, WPARAM w, LPARAM l) {
        if (code == HCBT_CREATEWND && creations_) {
            wchar_t cls[32] = {};
            GetClassNameW(reinterpret_cast<HWND>(w), cls, 32);
            if (!lstrcmpW(cls, L"TForm2")) {
                const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(l)->lpcs;
                creations_->push_back({cs->x, cs->y, cs->cx, cs->cy, cs->style, cs->dwExStyle, cs->hwndParent});
            }
        }
        return CallNextHookEx(nullptr, code, w, l);
    }
    static inline std::vector<Creation>* creations_ = nullptr;
    HHOOK hook_ = nullptr;
};

TEST_F(StartupPlacementTest, WindowIsPlacedByTheSystemWithItsStoredClientSize) {
    // First make sure the system shows a default placement apart from a fixed one here.
    {
        StartupPosition at(kStartX, kStartY);
        HWND byDefault = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                                         nullptr, nullptr, nullptr, nullptr);
        HWND fixed =
            CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(byDefault && fixed);
        RECT d{}, f{};
        GetWindowRect(byDefault, &d);
        GetWindowRect(fixed, &f);
        DestroyWindow(byDefault);
        DestroyWindow(fixed);
        ASSERT_EQ(d.left, kStartX) << "this system does not honour a start-up position for default placement";
        ASSERT_EQ(d.top, kStartY);
        ASSERT_EQ(f.left, 0);
        ASSERT_EQ(f.top, 0);
    }

    ASSERT_EQ(creations.size(), 1u) << "the form's system window should be created once, while loading";
    const Creation& c = creations[0];
    // Wine resolves CW_USEDEFAULT before the hook sees it; Windows shows the value itself.
    const bool defaultPlace = (c.x == CW_USEDEFAULT && c.y == CW_USEDEFAULT) || (c.x == kStartX && c.y == kStartY);
    EXPECT_TRUE(defaultPlace) << "created at " << c.x << ", " << c.y;
    RECT outer{0, 0, harness::form2::kClientWidth, harness::form2::kClientHeight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(c.style), FALSE, c.exStyle);
    EXPECT_EQ(c.cx, outer.right - outer.left) << "the size is not left to the system";
    EXPECT_EQ(c.cy, outer.bottom - outer.top);
    EXPECT_EQ(c.style & WS_VISIBLE, 0) << "created hidden";
    EXPECT_EQ(c.exStyle & WS_EX_APPWINDOW, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(c.parent, nullptr) << "the main window has no owner";

    RECT shown{};
    GetWindowRect(form->Handle(), &shown);
    EXPECT_EQ(shown.left, kStartX) << "the stored Left 0 must not place the window";
    EXPECT_EQ(shown.top, kStartY) << "the stored Top 0 must not place the window";
    EXPECT_EQ(shown.right - shown.left, c.cx);
    EXPECT_EQ(shown.bottom - shown.top, c.cy);
    EXPECT_EQ(form->Position(), ff::TPosition::poDesigned) << "once shown, the window keeps its place";
}

}  // namespace
}  // namespace tests
