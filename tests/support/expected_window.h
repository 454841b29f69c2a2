// What a window built from a description must show, worked out from the description alone by
// the rules the window follows: the class defaults where it is silent, stored order (the
// last value wins), the load-time scaling by the measured text height, and the sizes that
// follow the font. Nothing here asks the framework: the rules are restated, and the only
// measurements are the system's own (text metrics, the screen's dots per inch).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/description/tree.h"

namespace tests {

enum class ControlKind { kForm, kEdit, kStaticText, kCheckBox, kUnknown };

// A colour as a description gives it: an RGB value, or with the high bit set a system
// colour index.
using StoredColor = std::uint32_t;
COLORREF ShownColor(StoredColor color);

struct ExpectedFont {
    std::wstring face;
    int height = 0;
    int charset = DEFAULT_CHARSET;
    StoredColor color = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;

    LOGFONTW Logical() const;
    bool operator==(const ExpectedFont&) const = default;
};

// Link options as bits of this file's own.
enum LinkOption : unsigned { kLinkChecked = 1, kLinkEnabled = 2, kInvertChecked = 4, kInvertEnabled = 8, kForce = 16 };
// The link rule, from a literal table of its sixteen cases.
bool LinkedControlEnabled(bool checked, bool enabled, unsigned options);

struct ExpectedLink {
    std::wstring control;  // empty: the item links nothing
    unsigned options = kLinkChecked | kLinkEnabled;
};

struct ExpectedControl {
    std::wstring name, className;
    ControlKind kind = ControlKind::kUnknown;
    int left = 0, top = 0, width = 0, height = 0;  // relative to the parent's client area
    bool visible = true, enabled = true, tabStop = false;
    int storedTabOrder = -1;
    ExpectedFont font;
    bool parentFont = true;
    StoredColor color = 0;
    bool parentColor = true;
    std::wstring text;
    bool autoSize = true;
    // Edit boxes.
    bool readOnly = false, autoSelect = true;
    int maxLength = 0;
    // Static texts: 0 none, 1 single, 2 sunken; 0 left, 1 right, 2 centred.
    int border = 0, alignment = 0;
    // Check boxes: 0 cleared, 1 checked, 2 grayed.
    int state = 0;
    bool allowGrayed = false;
    std::vector<ExpectedLink> links;
    std::vector<ExpectedControl> children;  // in creation order
};

struct ExpectedForm {
    ExpectedControl window;  // the form's own facts (text = caption, visible False by default)
    // The client size the description asks for, before scaling; empty when it says nothing.
    std::optional<int> clientWidth, clientHeight;
    bool widthIsOuter = false, heightIsOuter = false;  // Width/Height stored after the client size
    int outerWidth = 0, outerHeight = 0;
    int pixelsPerInch = 96, textHeight = 13;
    bool scaled = true;
    // Position, by its place among poDesigned, poDefault, poDefaultPosOnly,
    // poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter.
    int position = 2;
    int windowState = 0;  // 0 normal, 1 minimized, 2 maximized
    std::wstring activeControl;
    int screenDpi = 96;
    int measuredTextHeight = 0;  // N
    // What the description holds that these rules cannot judge (an unknown name, a property
    // they know no effect of): each is a mismatch of its own.
    std::vector<std::string> unjudged;
};

// Works the expected window out; the scaling needs the screen and the fonts, so it measures.
ExpectedForm ExpectWindow(const ff::description::Object& root);

}  // namespace tests
