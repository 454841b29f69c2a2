// What Form2 is, as window/Unit2.form stores it and the program shows it: the facts that
// the tests, the tools that drive the program, the benchmark and the baseline window compare
// with or build from, written once. Platform-free and included by none of the program's own
// sources (the native core tests read it too); tests/core/form2_facts_test.cpp confirms it
// agrees with the stored description.
#pragma once

namespace harness::form2 {

// A control's place and size as stored, in pixels at 96 dpi, relative to the client area.
struct StoredBounds {
    int left, top, width, height;
};

struct ControlFacts {
    const wchar_t* name;
    const wchar_t* className;  // the framework's class, which is also its window class
    StoredBounds bounds;       // ck1 fits its own size to its caption once it has a window
    int tabOrder;
    bool tabStop;  // the static texts are never tab stops
};

inline constexpr wchar_t kName[] = L"Form2";
inline constexpr wchar_t kCaption[] = L"Form2";
inline constexpr wchar_t kClassName[] = L"TForm2";
inline constexpr int kClientWidth = 538;
inline constexpr int kClientHeight = 290;
inline constexpr int kPixelsPerInch = 96;
inline constexpr int kTextHeight = 13;  // the stored font's height of "0" at 96 dpi

inline constexpr ControlFacts kEdt1{L"edt1", L"TEdit", {32, 32, 121, 21}, 0, true};
inline constexpr ControlFacts kCk1{L"ck1", L"TJvCheckBox", {32, 72, 127, 17}, 1, true};
inline constexpr ControlFacts kEdt2{L"edt2", L"TEdit", {72, 95, 121, 21}, 2, true};
inline constexpr ControlFacts kTxt1{L"txt1", L"TStaticText", {233, 8, 297, 137}, 3, false};
inline constexpr ControlFacts kTxt2{L"txt2", L"TStaticText", {8, 168, 522, 97}, 4, false};
// In stored order.
inline constexpr const ControlFacts* kControls[] = {&kCk1, &kEdt1, &kEdt2, &kTxt1, &kTxt2};

// Where a user clicks two of the controls, relative to the control's stored place: on the
// square of ck1, which the system draws at its left edge, centred on its height; and into
// edt1 to the right of its text, so the click leaves the caret after the text.
struct Offset {
    int x, y;
};
inline constexpr Offset kCk1BoxClick{7, 8};
inline constexpr Offset kEdt1TextClick{90, 10};

inline constexpr wchar_t kEdt1Text[] = L"editbox";
inline constexpr wchar_t kEdt2Text[] = L"slave editbox";
inline constexpr wchar_t kCk1Caption[] = L"the faulty JVcheckbox";
// The two explanations, line breaks as stored (#13#10). txt1 quotes the check box's stored
// link, with an older caption than ck1 shows; txt2 lists the steps, its typo included.
inline constexpr wchar_t kTxt1Caption[] =
    L"  object ck1: TJvCheckBox\r\n"
    L"......\r\n"
    L"    Caption = 'the faulty checkbox'\r\n"
    L"......\r\n"
    L"    LinkedControls = <\r\n"
    L"      item\r\n"
    L"        Control = edt2\r\n"
    L"        Options = [loLinkChecked, loLinkEnabled, loForceFocus]\r\n"
    L"      end>";
inline constexpr wchar_t kTxt2Caption[] =
    L"\r\n"
    L" 1. clear the checkbox - it would disable the 2nd editbox\r\n"
    L"\r\n"
    L" 2. set focus into 1st editbox\r\n"
    L"\r\n"
    L" 3. stike TAB key to switch focus to the checkbox w/o mouse";

// The refused focus request: the message of the failure the window raises, and the text
// of the error box that reports it (the report ends a message with a full stop).
inline constexpr wchar_t kRefusalMessage[] = L"Cannot focus a disabled or invisible window";
inline constexpr wchar_t kRefusalBoxText[] = L"Cannot focus a disabled or invisible window.";
// The caption of the program's boxes: its title, made from the file name ForceFocus.exe.
inline constexpr wchar_t kBoxCaption[] = L"Forcefocus";

}  // namespace harness::form2
