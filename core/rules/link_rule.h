// The rule that decides whether a control linked to a check box is enabled.
#pragma once

namespace ff::rules {

// Link options of a linked control, as bits by ordinal.
enum LinkOption : unsigned {
    loLinkChecked = 1u << 0,
    loLinkEnabled = 1u << 1,
    loInvertChecked = 1u << 2,
    loInvertEnabled = 1u << 3,
    loForceFocus = 1u << 4,
};
using LinkOptions = unsigned;

// The options' names as a description stores them, by ordinal: the name of bit i is
// kLinkOptionNames[i].
inline constexpr const wchar_t* kLinkOptionNames[] = {L"loLinkChecked", L"loLinkEnabled", L"loInvertChecked",
                                                      L"loInvertEnabled", L"loForceFocus"};

// Whether a linked control is enabled, given the check box's enabled and checked states.
bool CheckLinkControlEnabled(bool enabled, bool checked, LinkOptions options);

}  // namespace ff::rules
