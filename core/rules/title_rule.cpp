/*
 * Narrows a view of the path before copying any text.
 */
#include "core/rules/title_rule.h"

namespace ff::rules {

std::wstring TitleFromModulePath(std::wstring_view path, const std::function<void(std::wstring&)>& lower) {
    std::size_t slash = path.rfind(L'\\');
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find(L'.'));
    // The substr(1) below would throw on an empty name, which a path ending in a backslash gives.
    if (name.empty()) return {};
    std::wstring tail(name.substr(1));
    lower(tail);
    return std::wstring(1, name[0]) + tail;
}

}  // namespace ff::rules
