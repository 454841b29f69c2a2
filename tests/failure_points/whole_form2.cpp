/*
 * Compares a window with a fixed description and returns the first difference as text, or an empty
 * string when there is none. The form's own class, caption and state come first, then the number
 * of its children, then each expected control, found by class and text and probed with messages
 * that its system class answers. Only a window that passes all of this goes on to the
 * stored-property oracle.
 */
#include "tests/failure_points/whole_form2.h"

#include <vector>

#include "harness/drive/narrow.h"
#include "harness/form2/form2_facts.h"
#include "tests/support/window_oracle.h"

namespace tests::failure_points {

namespace {

// A single-line edit box's limit once EM_LIMITTEXT has been given 0 ("no limit" of its own):
// what the system documents for single-line edit boxes.
constexpr LRESULT kSingleLineEditLimit = 0x7FFFFFFE;

enum class Kind { Edit, CheckBox, StaticText };

// The name serves only the messages; a control is looked up by windowClass and text.
struct Expected {
    const wchar_t* name;
    const wchar_t* windowClass;
    Kind kind;
    const wchar_t* text;
};

// edt1 and edt2 share a class, so only their texts tell them apart. The length of this table is
// also the exact number of children the form must have.
const Expected kControls[] = {
    {L"ck1", L"TJvCheckBox", Kind::CheckBox, harness::form2::kCk1Caption},
    {L"edt1", L"TEdit", Kind::Edit, harness::form2::kEdt1Text},
    {L"edt2", L"TEdit", Kind::Edit, harness::form2::kEdt2Text},
    {L"txt1", L"TStaticText", Kind::StaticText,
     L"  object ck1: TJvCheckBox\r\n......\r\n    Caption = 'the faulty checkbox'\r\n......\r\n"
     L"    LinkedControls = <\r\n      item\r\n        Control = edt2\r\n"
     L"        Options = [loLinkChecked, loLinkEnabled, loForceFocus]\r\n      end>"},
    {L"txt2", L"TStaticText", Kind::StaticText,
     L"\r\n 1. clear the checkbox - it would disable the 2nd editbox\r\n\r\n 2. set focus into 1st editbox\r\n"
     L"\r\n 3. stike TAB key to switch focus to the checkbox w/o mouse"},
};

using harness::drive::Narrow;

std::wstring ClassOf(HWND wnd) {
    wchar_t name[64] = {};
    GetClassNameW(wnd, name, 64);
    return name;
}

// The buffer has one more character for the terminator, and the count WM_GETTEXT returns leaves it
// out: for "abc" the buffer holds 4, the reply is 3, and the string is cut to 3.
std::wstring TextOf(HWND wnd) {
    const auto length = SendMessageW(wnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(
        SendMessageW(wnd, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// Lists direct children only, from the top of the Z order down.
std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// What is wrong with the window of one control, found by its class and text, or nothing.
std::string WhyNotWhole(HWND wnd, const Expected& e) {
    const std::string name = Narrow(e.name);
    const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
    // Tests the control's own style bit, because IsWindowVisible would report false for every
    // child while the form is still hidden.
    if (!(style & WS_VISIBLE)) return name + " is not visible";
    if (!IsWindowEnabled(wnd)) return name + " is disabled";
    // The default window procedure answers 0 here, so a control that lost its system class's
    // procedure fails the button and static tests below.
    const LRESULT code = SendMessageW(wnd, WM_GETDLGCODE, 0, 0);
    switch (e.kind) {
    case Kind::Edit:
        // A window without the edit procedure answers 0, and an edit box never given EM_LIMITTEXT
        // answers its smaller default; both are reported.
        if (const LRESULT limit = SendMessageW(wnd, EM_GETLIMITTEXT, 0, 0); limit != kSingleLineEditLimit)
            return name + " answers EM_GETLIMITTEXT with " + std::to_string(limit) + ": not an edit box";
        break;
    case Kind::CheckBox:
        if (!(code & DLGC_BUTTON)) return name + " does not answer WM_GETDLGCODE as a button";
        if (SendMessageW(wnd, BM_GETCHECK, 0, 0) != BST_CHECKED) return name + " is not checked";
        break;
    case Kind::StaticText:
        if (!(code & DLGC_STATIC)) return name + " does not answer WM_GETDLGCODE as a static text";
        break;
    }
    return {};
}

}  // namespace

std::string WhyNotWholeForm2(HWND form) {
    // Everything below sends messages to the handle or reads from it, so a null or destroyed one
    // ends the check here.
    if (!form || !IsWindow(form)) return "Form2 has no window";
    if (ClassOf(form) != harness::form2::kClassName) return "Form2's window is of class " + Narrow(ClassOf(form));
    if (TextOf(form) != harness::form2::kCaption) return "Form2's caption is \"" + Narrow(TextOf(form)) + "\"";
    if (GetWindowLongPtrW(form, GWL_STYLE) & WS_VISIBLE) return "Form2 is visible before it is shown";
    if (!IsWindowEnabled(form)) return "Form2 is disabled";
    std::vector<HWND> children = ChildrenOf(form);
    // Extra windows count as a fault just as missing ones do: a sixth child fails even if all five
    // controls are present.
    if (children.size() != std::size(kControls))
        return "Form2 has " + std::to_string(children.size()) + " child windows, not " +
               std::to_string(std::size(kControls));
    for (const Expected& e : kControls) {
        HWND found = nullptr;
        // The last match wins. A duplicate cannot hide a missing control, since with the count
        // already equal to the table's, some other entry would then find no window.
        for (HWND child : children)
            if (ClassOf(child) == e.windowClass && TextOf(child) == e.text) found = child;
        if (!found) return "no window of class " + Narrow(e.windowClass) + " says \"" + Narrow(e.text) + "\"";
        if (std::string wrong = WhyNotWhole(found, e); !wrong.empty()) return wrong;
    }
    // Then every stored property and class default, as the whole-window oracle judges them.
    return tests::Joined(tests::StoredWindowMismatches(form, tests::OracleStage::kConstructed));
}

}  // namespace tests::failure_points
