// A value set for the length of a scope: the re-entry guards of the framework (a flag that
// drops a nested request, the record of the change in progress) are put back however the
// scope ends, by return or by throw.
#pragma once

#include <utility>

namespace ff {

template <class T>
class AutoReset {
public:
    AutoReset(T& place, T value) : place_(place), old_(std::exchange(place, std::move(value))) {}
    ~AutoReset() { place_ = std::move(old_); }
    AutoReset(const AutoReset&) = delete;
    AutoReset& operator=(const AutoReset&) = delete;

private:
    T& place_;
    T old_;
};

}  // namespace ff
