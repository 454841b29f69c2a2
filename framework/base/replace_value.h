// The first step of every setter whose change has an effect: the new value replaces the old
// one only when it differs, and the caller runs the effect only then, so that setting the
// value a property already has notifies nobody.
#pragma once

#include <utility>

namespace ff {

// Stores `value` in `field`; false, and nothing stored, when it holds that value already.
template <class T>
bool ReplaceValue(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

}  // namespace ff
