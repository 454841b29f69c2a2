#include "core/rules/report_text.h"

#include <cstdint>

namespace ff::rules {

std::wstring ReportText(std::wstring_view message) {
    std::wstring text(message);
    // Compared as an unsigned code unit: wchar_t is signed on some targets.
    if (!text.empty() && static_cast<std::uint32_t>(text.back()) > 0x2E) text += L'.';
    return text;
}

}  // namespace ff::rules
