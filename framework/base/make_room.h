// Room made ahead: a change that adds to two lists reserves in both first, so that neither
// addition can fail once the first is made, and the lists never disagree.
#pragma once

#include <vector>

namespace ff {

// Room for one more entry, so that a push_back after it cannot fail.
template <class T>
void MakeRoom(std::vector<T>& list) {
    if (list.size() == list.capacity()) list.reserve(list.empty() ? 4 : 2 * list.size());
}

}  // namespace ff
