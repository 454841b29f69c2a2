// Conversions from description values to property values. Each fails through the context,
// saying what it expected and what it found.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/description/tree.h"
#include "framework/base/color.h"
#include "framework/base/read_context.h"

namespace ff {

int AsInteger(const description::Value& v, ReadContext& ctx);
bool AsBoolean(const description::Value& v, ReadContext& ctx);
// The longest text a property takes: what an edit box holds before its user may type
// more (32,767 characters). A window text far beyond it has failed inside the system's
// window creation, after the window existed.
inline constexpr std::size_t kMaxTextLength = 32767;
std::wstring AsString(const description::Value& v, ReadContext& ctx);
// The position of the identifier in `names`.
int AsEnumIndex(const description::Value& v, ReadContext& ctx, const std::vector<const wchar_t*>& names);
// A set of identifiers from `names`, as bits by position in `names`.
unsigned AsSet(const description::Value& v, ReadContext& ctx, const std::vector<const wchar_t*>& names);
// A colour's name (clBtnFace) or its number.
TColor AsColor(const description::Value& v, ReadContext& ctx);

}  // namespace ff
