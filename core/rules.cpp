#include "core/rules.h"

#include <climits>

namespace ff::rules {

std::wstring TitleFromModulePath(std::wstring_view path, const std::function<void(std::wstring&)>& lower) {
    std::size_t slash = path.rfind(L'\\');
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find(L'.'));
    if (name.empty()) return {};
    std::wstring tail(name.substr(1));
    lower(tail);
    return std::wstring(1, name[0]) + tail;
}

std::wstring ReportText(std::wstring_view message) {
    std::wstring text(message);
    // Compared as an unsigned code unit: wchar_t is signed on some targets.
    if (!text.empty() && static_cast<std::uint32_t>(text.back()) > 0x2E) text += L'.';
    return text;
}

std::wstring LastChanceText(std::wstring_view className, std::wstring_view moduleName, std::uintptr_t address,
                            std::wstring_view message) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring hex(16, L'0');
    std::uint64_t value = address;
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

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    bool negative = (product < 0) != (c < 0);
    // Magnitudes in unsigned arithmetic: |INT_MIN * INT_MIN| and |INT_MIN| both fit.
    std::uint64_t p = product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    std::uint64_t d = c < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(c))
                            : static_cast<std::uint64_t>(c);
    std::uint64_t q = (p + d / 2) / d;  // halves round up in magnitude, i.e. away from zero
    std::int64_t result = negative ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
    if (result < INT_MIN || result > INT_MAX) return -1;
    return static_cast<int>(result);
}

namespace {

// Edges and extents come from description text; sums and differences of hostile values are
// kept defined (saturated, then wrapped) rather than meaningful.
int ScaledExtent(int origin, int extent, int scaledOrigin, int m, int d) {
    std::int64_t edge = static_cast<std::int64_t>(origin) + extent;
    if (edge > INT_MAX) edge = INT_MAX;
    if (edge < INT_MIN) edge = INT_MIN;
    return static_cast<int>(static_cast<std::int64_t>(MulDiv(static_cast<int>(edge), m, d)) - scaledOrigin);
}

}  // namespace

Bounds ScaleBounds(const Bounds& b, int m, int d) {
    Bounds r;
    r.left = MulDiv(b.left, m, d);
    r.top = MulDiv(b.top, m, d);
    // Scale the far edges, not the extents, so neighbouring controls stay flush.
    r.width = ScaledExtent(b.left, b.width, r.left, m, d);
    r.height = ScaledExtent(b.top, b.height, r.top, m, d);
    return r;
}

bool CheckLinkControlEnabled(bool enabled, bool checked, LinkOptions options) {
    bool c = (options & loInvertChecked) ? !checked : checked;
    bool e = (options & loInvertEnabled) ? !enabled : enabled;
    bool linkChecked = (options & loLinkChecked) != 0;
    bool linkEnabled = (options & loLinkEnabled) != 0;
    if (linkChecked && linkEnabled) return c && e;
    if (linkChecked) return c;
    if (linkEnabled) return e;
    return false;
}

}  // namespace ff::rules
