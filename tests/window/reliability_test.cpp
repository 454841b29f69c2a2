// Reliability under repetition and under bad input:
// - a thousand refused focus requests in a row, each with its real error box, and a
//   thousand constructions of the window leave no windows, GDI objects or memory behind;
// - a description the reader rejects never leaves part of a window behind, and its error
//   says where in the text it stopped.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/description/parser.h"
#include "core/exceptions.h"
#include "framework/application/application.h"
#include "framework/base/text.h"
#include "framework/base/win32_handles.h"
#include "framework/reader/form_reader.h"
#include "harness/drive/narrow.h"
#include "harness/form2/form2_facts.h"
#include "tests/support/box_watcher.h"
#include "tests/support/embedded_descriptions.h"
#include "tests/support/error_place.h"
#include "tests/support/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/reader_form.h"
#include "tests/support/resource_meter.h"
#include "tests/support/window_census.h"
#include "tests/support/window_oracle.h"
#include "window/Unit2.h"

namespace tests {

namespace {

const auto& kRefusalBox = harness::form2::kRefusalBoxText;

using harness::drive::Narrow;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(const char* what, const Resources& before, const Resources& after, double seconds) {
    std::printf(
        "[ figures  ] %s: %.1f s; USER objects (%s) %ld -> %ld; GDI objects (%s) %ld -> %ld; "
        "private bytes %lld -> %lld (%+lld); heap bytes in use %lld -> %lld (%+lld)\n",
        what, seconds, UserSource(), before.user, after.user, GdiSource(), before.gdi, after.gdi, before.privateBytes,
        after.privateBytes, after.privateBytes - before.privateBytes, before.heapBytes, after.heapBytes,
        after.heapBytes - before.heapBytes);
    std::fflush(stdout);
}

// The bounds a thousand rounds must stay within. Handles must come back exactly.
//
// Heap bytes may grow by what the system itself keeps of the same work, and by at most
// 8 KB beyond it over the thousand rounds. The system does keep some: under Wine 8 a static control keeps
// 24 heap bytes for every WM_SETFONT it is sent, whoever sends it (so does every message
// box, whose text is a static control). That floor is measured in the same run by doing
// the same native work without the framework (PlatformHeapPerRound), so only what the
// framework keeps counts against the bound. A leak of one 16-byte block a round passes it.
//
// Private bytes move in whole pages as the heaps grow, so their bound is coarser: 512 KB
// over the thousand rounds. It is there for what the heap walk cannot see (memory the
// framework would take from the system directly).
constexpr long long kHeapBound = 8 * 1024;
constexpr long long kPrivateBound = 512 * 1024;

// Heap bytes the system keeps for one run of `round`, which does native work only: the
// growth over 100 runs, after 10 to warm up, divided by 100.
template <class Round>
double PlatformHeapPerRound(Round round) {
    for (int i = 0; i < 10; ++i) round();
    const long long start = Measure().heapBytes;
    for (int i = 0; i < 100; ++i) round();
    return static_cast<double>(Measure().heapBytes - start) / 100.0;
}

void ExpectNoGrowth(const Resources& before, const Resources& after, double platformPerRound, int rounds) {
    EXPECT_EQ(after.user, before.user) << "USER objects (" << UserSource() << ")";
    EXPECT_EQ(after.gdi, before.gdi) << "GDI objects (" << GdiSource() << ")";
    const long long platform = static_cast<long long>(platformPerRound * rounds + 0.5);
    std::printf(
        "[ figures  ] heap bytes kept by the system for the same native work: %.2f a round, %lld in all; "
        "the framework's own: %+lld (bound %lld)\n",
        platformPerRound, platform, after.heapBytes - before.heapBytes - platform, kHeapBound);
    std::fflush(stdout);
    EXPECT_LE(after.heapBytes - before.heapBytes - platform, kHeapBound)
        << "heap bytes in use beyond the " << platform << " the system keeps for the same native work";
    EXPECT_LE(after.privateBytes - before.privateBytes, kPrivateBound) << "private bytes";
}

// Leaks on purpose what the measure must catch, in the same kinds and numbers each time.
struct DeliberateLeak {
    HWND top = nullptr, child = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HDC dc = nullptr;
    std::array<char*, 1000> blocks{};  // held here, not on the heap, so only the blocks count
    void* committed = nullptr;
    static constexpr SIZE_T kCommitted = 4 << 20;

    bool Make() {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        top = CreateWindowExW(0, L"STATIC", L"leak", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, instance, nullptr);
        child =
            top ? CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, top, nullptr, instance, nullptr) : nullptr;
        brush = CreateSolidBrush(RGB(1, 2, 3));
        font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        dc = CreateCompatibleDC(nullptr);
        for (size_t i = 0; i < blocks.size(); ++i) {
            blocks[i] = new char[16];
            std::memset(blocks[i], static_cast<int>(i), 16);
        }
        committed = VirtualAlloc(nullptr, kCommitted, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (committed) std::memset(committed, 1, kCommitted);
        return top && child && brush && font && dc && committed;
    }
    void Free() {
        if (committed) VirtualFree(committed, 0, MEM_RELEASE);
        for (char* b : blocks) delete[] b;
        if (dc) DeleteDC(dc);
        if (font) DeleteObject(font);
        if (brush) DeleteObject(brush);
        if (top) DestroyWindow(top);
        *this = {};
    }
};

// The measure must see the kind of leak it is there to catch, or a check on it proves
// nothing.
TEST(ReliabilityMeter, SeesLeakedWindowsGdiObjectsAndMemory) {
    // The first window of a class and the first drawing fill system caches (Wine keeps a
    // few GDI objects for them); a second round starts from there.
    DeliberateLeak warmUp;
    ASSERT_TRUE(warmUp.Make());
    warmUp.Free();

    const Resources start = Measure();
    DeliberateLeak leak;
    ASSERT_TRUE(leak.Make());
    const Resources leaked = Measure();
    Report("meter, with 2 windows, 3 GDI objects, 1,000 x 16 heap bytes and 4 MB committed", start, leaked, 0);
    EXPECT_EQ(leaked.user - start.user, 2) << "two windows";
    EXPECT_EQ(leaked.gdi - start.gdi, 3) << "a brush, a font and a memory DC";
    EXPECT_GE(leaked.heapBytes - start.heapBytes, 16000) << "1,000 blocks of 16 bytes";
    EXPECT_GT(leaked.heapBytes - start.heapBytes, kHeapBound) << "a 16-byte leak a round passes the bound";
    EXPECT_GE(leaked.privateBytes - start.privateBytes, static_cast<long long>(DeliberateLeak::kCommitted))
        << "4 MB committed";

    leak.Free();
    const Resources end = Measure();
    EXPECT_EQ(end.user, start.user);
    EXPECT_EQ(end.gdi, start.gdi);
    EXPECT_LE(end.heapBytes - start.heapBytes, kHeapBound);
    EXPECT_LE(end.privateBytes - start.privateBytes, kPrivateBound);
}

// ---------------------------------------------------------------------------------------
// A thousand refused focus requests.

class ReliabilityRefusal : public Form2Test {
protected:
    // One refused request and the way back, by real keys: TAB from edt1 (ck1 takes the
    // focus, passes it on to the disabled edt2, the window refuses: one box, focus on ck1),
    // then Shift+TAB from ck1 back to edt1. Returns what went wrong, or nothing.
    std::string Round(BoxWatcher& boxes, int& boxesSeen) {
        boxes.Clear();
        notifications.clear();
        if (!SendKey(VK_TAB)) return "TAB was not taken from the queue";
        boxesSeen += static_cast<int>(boxes.Boxes().size());
        if (boxes.Boxes().size() != 1) return std::to_string(boxes.Boxes().size()) + " boxes after TAB";
        if (boxes.Boxes()[0].text != kRefusalBox) return "box text \"" + Narrow(boxes.Boxes()[0].text) + "\"";
        if (auto wrong = FocusIsOn(form->ck1, "after the box")) return *wrong;
        if (notifications != std::vector<std::wstring>{L"exit edt1", L"enter ck1"})
            return "notifications after TAB: " + Joined();

        boxes.Clear();
        notifications.clear();
        if (!SendKey(VK_TAB, kShift)) return "Shift+TAB was not taken from the queue";
        if (!boxes.Boxes().empty()) return "a box after Shift+TAB from ck1";
        if (auto wrong = FocusIsOn(form->edt1, "after Shift+TAB")) return *wrong;
        if (notifications != std::vector<std::wstring>{L"exit ck1", L"enter edt1"})
            return "notifications after Shift+TAB: " + Joined();
        return {};
    }

    std::optional<std::string> FocusIsOn(ff::TWinControl* c, const char* when) {
        if (GetFocus() == c->Handle() && form->ActiveControl() == c && form->FocusedControl() == c) return std::nullopt;
        auto name = [](ff::TComponent* x) { return x ? Narrow(x->Name()) : std::string("none"); };
        return std::string("focus ") + when + ": system " + name(FocusedByWindows()) + ", ActiveControl " +
               name(form->ActiveControl()) + ", focused control " + name(form->FocusedControl()) + "; expected " +
               name(c);
    }

    std::string Joined() const {
        std::string s;
        for (const auto& n : notifications) s += (s.empty() ? "" : ", ") + Narrow(n);
        return "[" + s + "]";
    }
};

TEST_F(ReliabilityRefusal, AThousandRefusedRequestsGiveAThousandBoxesAndLeakNothing) {
    BoxWatcher boxes;
    RecordNotifications();
    // The reproduction's first two steps, by the user's own means.
    ASSERT_TRUE(Click(*form->ck1));
    ASSERT_FALSE(form->ck1->Checked());
    ASSERT_FALSE(form->edt2->Enabled());
    ASSERT_TRUE(Click(*form->edt1));
    ASSERT_EQ(GetFocus(), form->edt1->Handle());
    notifications.clear();

    int boxesSeen = 0;
    for (int i = 0; i < 50; ++i) {
        const std::string wrong = Round(boxes, boxesSeen);
        ASSERT_TRUE(wrong.empty()) << "warm-up round " << i + 1 << ": " << wrong;
    }

    const Resources before = Measure();
    const auto start = std::chrono::steady_clock::now();
    boxesSeen = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string wrong = Round(boxes, boxesSeen);
        ASSERT_TRUE(wrong.empty()) << "round " << i + 1 << " of 1,000: " << wrong;
    }
    const double seconds = SecondsSince(start);
    const Resources after = Measure();
    Report("1,000 refused requests", before, after, seconds);

    EXPECT_EQ(boxesSeen, 1000);
    EXPECT_FALSE(form->ck1->Checked()) << "nothing in ck1 changes";
    EXPECT_FALSE(form->edt2->Enabled()) << "nothing in the link changes";

    // The native part of a round: the same box, shown by the system's MessageBoxW.
    const double platform = PlatformHeapPerRound([this, &boxes] {
        MessageBoxW(form->Handle(), kRefusalBox, ff::Application->Title().c_str(), MB_OK | MB_ICONERROR);
        boxes.Clear();
    });
    ExpectNoGrowth(before, after, platform, 1000);
}

// ---------------------------------------------------------------------------------------
// A thousand constructions of the window.

// Builds TForm2 from its description with every window, checks it is whole, frees it.
std::string BuildAndFree() {
    auto* form = new TForm2(ff::Application);
    form->CreateAllHandles();
    std::vector<HWND> windows{form->Handle()};
    for (ff::TWinControl* c : {static_cast<ff::TWinControl*>(form->edt1), static_cast<ff::TWinControl*>(form->ck1),
                               static_cast<ff::TWinControl*>(form->edt2), static_cast<ff::TWinControl*>(form->txt1),
                               static_cast<ff::TWinControl*>(form->txt2)}) {
        if (!c || !c->HandleAllocated()) return "a control without its window";
        windows.push_back(c->Handle());
    }
    ff::Free(form);
    for (HWND wnd : windows)
        if (IsWindow(wnd)) return "a window outlived its form";
    return {};
}

// The native part of a construction: the same six system windows, each sent its font,
// made and destroyed directly.
void NativeWindowSet() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    static const ATOM formClass = [instance] {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = L"FFTestNativeForm";
        return RegisterClassW(&wc);
    }();
    HWND top = CreateWindowExW(0, MAKEINTATOM(formClass), L"Form2", WS_OVERLAPPEDWINDOW, 0, 0, 554, 328,
                               ff::Application->Handle(), nullptr, instance, nullptr);
    if (!top) return;
    LOGFONTW lf{};
    lf.lfHeight = -11;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    const ff::UniqueFont font(CreateFontIndirectW(&lf));
    SendMessageW(top, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    const struct {
        const wchar_t* cls;
        DWORD style;
    } children[] = {{L"EDIT", ES_AUTOHSCROLL | WS_BORDER},
                    {L"BUTTON", BS_AUTOCHECKBOX},
                    {L"EDIT", ES_AUTOHSCROLL | WS_BORDER},
                    {L"STATIC", SS_SUNKEN},
                    {L"STATIC", SS_SUNKEN}};
    for (const auto& c : children) {
        HWND child = CreateWindowExW(0, c.cls, L"text", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 100, 20, top, nullptr,
                                     instance, nullptr);
        if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    }
    DestroyWindow(top);
}

TEST(ReliabilityConstruction, AThousandFormsBuiltAndFreedLeaveTheCountsWhereTheyWere) {
    for (int i = 0; i < 50; ++i) {
        const std::string wrong = BuildAndFree();
        ASSERT_TRUE(wrong.empty()) << "warm-up " << i + 1 << ": " << wrong;
    }
    const Resources before = Measure();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
        const std::string wrong = BuildAndFree();
        ASSERT_TRUE(wrong.empty()) << "construction " << i + 1 << " of 1,000: " << wrong;
        ff::Application->ProcessMessages();
    }
    const double seconds = SecondsSince(start);
    const Resources after = Measure();
    Report("1,000 constructions of TForm2", before, after, seconds);
    ExpectNoGrowth(before, after, PlatformHeapPerRound(&NativeWindowSet), 1000);
    // Each form left its owner as it went: the lookup reads every name the application
    // still lists, and a freed form among them faults in the page heap.
    EXPECT_EQ(ff::Application->FindComponent(harness::form2::kName), nullptr) << "a form is still owned";
}

// ---------------------------------------------------------------------------------------
// The description reader under bad input.

enum class Expect { kReject, kBuild, kEither };

struct Sample {
    std::string name;
    std::string text;
    Expect expect = Expect::kEither;
    int line = 0;  // the line the error must name, when known
};

int LineAt(const std::string& text, size_t pos) {
    int line = 1;
    for (size_t i = 0; i < pos && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    for (auto& [name, text] : FuzzSeeds()) samples.push_back({"seed " + name, text, Expect::kEither, 0});

    const std::string real = StoredDescription();
    samples.push_back({"the real description", real, Expect::kBuild, 0});
    samples.push_back({"an empty form", "object Form2: TForm2\nend\n", Expect::kBuild, 0});

    // Cut short anywhere, the text is rejected before any component exists.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{7}, real.size() / 9, real.size() / 5, real.size() / 3,
                       real.size() / 2, real.size() * 2 / 3, real.size() * 4 / 5, real.find("loForceFocus"),
                       real.rfind("end") - 1, real.rfind("end") + 2})
        samples.push_back({"the real description cut after " + std::to_string(cut) + " bytes", real.substr(0, cut),
                           Expect::kReject, 0});

    // Well-formed text that does not fit the classes: rejected, most of them after some
    // components exist, and the error names the line of the fault.
    struct Edit {
        const char* name;
        const char* find;
        const char* replace;
        Expect expect;
    };
    const Edit edits[] = {
        {"another root class", "object Form2: TForm2", "object Form2: TForm3", Expect::kReject},
        {"an unknown class", "object edt2: TEdit", "object edt2: TEditBox", Expect::kReject},
        {"an unknown property", "    Text = 'slave editbox'", "    Txet = 'slave editbox'", Expect::kReject},
        {"an unknown property of the last control", "    TabOrder = 4", "    TabOrdre = 4", Expect::kReject},
        {"a value of the wrong type", "    TabOrder = 3", "    TabOrder = 'three'", Expect::kReject},
        {"a negative tab order", "    TabOrder = 4", "    TabOrder = -4", Expect::kReject},
        {"an unknown enumeration member", "BorderStyle = sbsSunken", "BorderStyle = sbsWavy", Expect::kReject},
        {"an unknown set member", "loForceFocus]", "loForceFocus, loMagic]", Expect::kReject},
        {"a set where a name belongs", "Checked = True", "Checked = [True]", Expect::kReject},
        {"no set where one belongs", "Font.Style = []", "Font.Style = fsBold", Expect::kReject},
        {"a zero text height", "TextHeight = 13", "TextHeight = 0", Expect::kReject},
        {"a text holding #0", "Caption = 'Form2'", "Caption = 'Form'#0'2'", Expect::kReject},
        {"a negative client width", "ClientWidth = 538", "ClientWidth = -500", Expect::kReject},
        {"a negative client height", "ClientHeight = 290", "ClientHeight = -1", Expect::kReject},
        {"a negative outer width", "ClientWidth = 538", "Width = -10", Expect::kReject},
        {"a form stored as visible", "  OldCreateOrder = False\n", "  OldCreateOrder = False\n  Visible = True\n",
         Expect::kBuild},
        {"a form stored as disabled", "  OldCreateOrder = False\n", "  OldCreateOrder = False\n  Enabled = False\n",
         Expect::kBuild},
        {"a reference to a missing component", "Control = edt2", "Control = edt9", Expect::kReject},
        {"a link to the check box itself", "Control = edt2", "Control = ck1", Expect::kReject},
        {"an unknown link item property", "        Control = edt2", "        Controll = edt2", Expect::kReject},
        {"a duplicate name", "object txt2: TStaticText", "object edt1: TStaticText", Expect::kReject},
        {"a field of the wrong class", "object edt1: TEdit", "object edt1: TStaticText", Expect::kReject},
        {"the window as its own active control", "  Caption = 'Form2'\n",
         "  Caption = 'Form2'\n  ActiveControl = Form2\n", Expect::kReject},
        {"an active control that does not exist", "  Caption = 'Form2'\n",
         "  Caption = 'Form2'\n  ActiveControl = edt7\n", Expect::kReject},
        {"a control nested in a static text", "    TabOrder = 4\n  end",
         "    TabOrder = 4\n    object edt3: TEdit\n      Left = 1\n    end\n  end", Expect::kBuild},
        {"the window as a linked control", "Control = edt2", "Control = Form2", Expect::kEither},
    };
    for (const Edit& e : edits) {
        std::string text = real;
        const size_t at = text.find(e.find);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the real description has no \"" << e.find << "\" to change (" << e.name << ")";
            continue;
        }
        text.replace(at, std::strlen(e.find), e.replace);
        // The error names the line where the changed text starts (after an insertion at a
        // line's start, the inserted line).
        int line = LineAt(text, at);
        if (std::string_view(e.replace).substr(0, std::strlen(e.find)) == e.find &&
            std::strlen(e.replace) > std::strlen(e.find))
            line = LineAt(text, at + std::strlen(e.find));
        samples.push_back({e.name, text, e.expect, e.expect == Expect::kReject ? line : 0});
    }
    return samples;
}

TEST(ReliabilityReader, EveryDescriptionBuildsTheWholeWindowOrNoneOfIt) {
    const std::vector<Sample> samples = Samples();
    ASSERT_GE(samples.size(), 30u);
    int built = 0, rejected = 0;
    // Twice through: the first builds fill the system's caches of GDI objects (Wine keeps
    // a few per class of window and per font), so GDI objects are counted on the second.
    for (int pass = 1; pass <= 2; ++pass)
        for (const Sample& s : samples) {
            SCOPED_TRACE(s.name + (pass == 1 ? " (first pass)" : " (second pass)"));
            const Census before = TakeCensus();
            TReaderForm* form = nullptr;
            std::optional<std::wstring> error;
            try {
                form = new TReaderForm(ff::Application, s.text);
            } catch (const ff::Exception& e) {
                error = e.Message();
            } catch (...) {
                ADD_FAILURE() << "a failure that is not the framework's escaped the reader";
                continue;
            }

            if (form) {
                ++built;
                EXPECT_NE(s.expect, Expect::kReject) << "accepted";
                // Judged as construction returns it, then shown: every stored property shows.
                const ff::description::Object tree = ff::description::Parse(s.text);
                EXPECT_EQ(Joined(WindowMismatches(tree, form->Handle(), OracleStage::kConstructed)), "");
                form->Show();
                EXPECT_EQ(Joined(WindowMismatches(tree, form->Handle(), OracleStage::kShown)), "");
                form->CreateAllHandles();
                EXPECT_EQ(WholeWindowProblem(*form, tree), "");
                ASSERT_EQ(ff::Application->FindComponent(tree.name), form) << "the application owns the form";
                ff::Free(form);
                EXPECT_EQ(ff::Application->FindComponent(tree.name), nullptr) << "the freed form is still owned";
            } else {
                ++rejected;
                EXPECT_NE(s.expect, Expect::kBuild) << "rejected: " << Narrow(*error);
                EXPECT_EQ(PlaceProblem(*error, s.text), "");
                const auto place = PlaceIn(*error);
                if (place && s.line) {
                    EXPECT_EQ(place->first, s.line) << Narrow(*error);
                }
            }

            // Built and freed, or rejected: no window or GDI object is left, and the
            // application lists nothing that is gone (the census walks its list).
            const Census after = TakeCensus();
            EXPECT_EQ(after.windows, before.windows) << "windows left behind";
            EXPECT_FALSE(FindWindowW(TReaderForm::kWindowClass, nullptr)) << "a window of the form is left";
            if (pass == 2) {
                EXPECT_EQ(after.gdi, before.gdi) << "GDI objects left behind";
            }
        }
    std::printf("[ figures  ] reader: %zu descriptions, twice: %d built whole, %d rejected with a place\n",
                samples.size(), built, rejected);
}

// A property stored twice: the last value holds. A collection read again frees the items
// of the first read, so the references those items queued must not be resolved into them.
TEST(ReliabilityReader, APropertyStoredTwiceKeepsItsLastValue) {
    const std::string real = StoredDescription();
    const size_t listEnd = real.find("end>\n", real.find("LinkedControls = <"));
    ASSERT_NE(listEnd, std::string::npos) << "ck1's stored list is not where it was";
    auto withSecondList = [&](const std::string& second) {
        std::string text = real;
        text.insert(listEnd + 5, "    LinkedControls = <" + second + ">\n");
        return text;
    };
    struct Case {
        const char* name;
        const char* secondList;
        const wchar_t* linked;  // the control of the only item, or none
        bool edt2EnabledWhenCleared;
    };
    const Case cases[] = {
        {"an item without a control", " item Options = [loLinkChecked] end", nullptr, true},
        {"an item linking edt1", " item Control = edt1 end", L"edt1", true},
        {"an item linking edt2 again", " item Control = edt2 end", L"edt2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TReaderForm, void (*)(TReaderForm*)> form(
            new TReaderForm(ff::Application, withSecondList(c.secondList)), [](TReaderForm* f) { ff::Free(f); });
        ff::TJvLinkedControls& list = form->ck1->LinkedControls();
        ASSERT_EQ(list.Count(), 1);
        ff::TComponent* expected = c.linked ? form->FindComponent(c.linked) : nullptr;
        EXPECT_EQ(list.Items(0)->Control(), expected);
        form->ck1->SetChecked(false);
        EXPECT_EQ(form->edt2->Enabled(), c.edt2EnabledWhenCleared);
    }

    // A name that a later value replaced is still looked up: it is refused where it stands.
    std::string text = withSecondList(" item Control = edt2 end");
    const size_t control = text.find("Control = edt2");
    text.replace(control, 14, "Control = edt9");
    const int column = static_cast<int>(control - text.rfind('\n', control));
    try {
        TReaderForm form(ff::Application, text);
        ADD_FAILURE() << "a reference to a missing component was accepted";
    } catch (const ff::EReadError& e) {
        EXPECT_NE(e.Message().find(L"edt9"), std::wstring::npos) << Narrow(e.Message());
        EXPECT_EQ(PlaceIn(e.Message()), (std::pair{LineAt(text, control), column})) << Narrow(e.Message());
    }
}

// ---------------------------------------------------------------------------------------
// The window class of a control.

// A form whose window class is named as the test asks, as a form class names it by its
// class name.
class TClassNamedForm : public ff::TForm {
public:
    TClassNamedForm(std::wstring windowClass) : ff::TForm(ff::Application), windowClass_(std::move(windowClass)) {}

protected:
    void CreateParams(ff::TCreateParams& p) override {
        ff::TForm::CreateParams(p);
        p.className = windowClass_;
    }

private:
    std::wstring windowClass_;
};

// A class the framework finds under the name but did not register (the system's, the
// common controls', the application object's) is never adopted: its windows have neither
// the framework's procedure nor its slot. Nor is a name longer than the system's 255
// characters registered. Either fails the creation and leaves no window; a name of the
// framework's own at 255 characters gives a window of that class.
TEST(ReliabilityWindowClass, OnlyAClassTheFrameworkRegisteredIsAdopted) {
    // The common controls' classes exist once the library is loaded and initialized.
    HMODULE common = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(common, nullptr);
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init =
        reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(common, "InitCommonControlsEx")));
    ASSERT_NE(init, nullptr);
    const INITCOMMONCONTROLSEX all{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    init(&all);

    for (const std::wstring& name :
         {std::wstring(L"Edit"), std::wstring(L"Static"), std::wstring(L"Button"), std::wstring(L"ComboBox"),
          std::wstring(L"ListBox"), std::wstring(L"ScrollBar"), std::wstring(L"tooltips_class32"),
          std::wstring(L"TApplication"), std::wstring(L"#32770"), std::wstring(256, L'N'), std::wstring(300, L'N')}) {
        SCOPED_TRACE(Narrow(name.substr(0, 40)) + " (" + std::to_string(name.size()) + " characters)");
        const Census before = TakeCensus();
        auto* form = new TClassNamedForm(name);
        try {
            form->HandleNeeded();
            ADD_FAILURE() << "a window of the class was made";
        } catch (const ff::EInvalidOperation& e) {
            std::printf("%s: %s\n", Narrow(name.substr(0, 40)).c_str(), Narrow(e.Message()).c_str());
        }
        ff::Free(form);
        EXPECT_EQ(TakeCensus().windows, before.windows) << "a window is left";
    }

    const std::wstring own(255, L'F');
    auto* form = new TClassNamedForm(own);
    HWND wnd = form->Handle();
    wchar_t seen[300] = {};
    GetClassNameW(wnd, seen, 300);
    EXPECT_EQ(std::wstring(seen), own);
    ff::Free(form);
}

}  // namespace
}  // namespace tests
