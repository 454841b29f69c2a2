/*
 * Builds the last-chance wording by plain appending, with the address written as sixteen hex
 * digits.
 */
#include "core/rules/last_chance_text.h"

namespace ff::rules {

std::wstring LastChanceText(std::wstring_view className, std::wstring_view moduleName, std::uintptr_t address,
                            std::wstring_view message) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring hex(16, L'0');
    std::uint64_t value = address;
    // Fills from the last digit backwards, four bits a turn, so leading zeros stay: 0x4A1 gives
    // 00000000000004A1.
    for (int i = 15; i >= 0; --i, value >>= 4) hex[static_cast<std::size_t>(i)] = kDigits[value & 0xF];

    std::wstring text = L"Exception ";
    text += className;
    text += L" in module ";
    text += moduleName;
    text += L" at ";
    text += hex;
    text += L".\r\n";
    text += message;
    if (!message.empty() && message.back() != L'.') text += L'.';
    text += L"\r\n";
    return text;
}

}  // namespace ff::rules
