// A small seeded random source whose sequence is the same on every platform and build,
// so that a seed replays a mutation run exactly (the standard distributions may differ
// between library versions).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tests {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed) {}

    // splitmix64
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from 0 to count - 1; count must not be 0.
    std::size_t Below(std::size_t count) { return static_cast<std::size_t>(Next() % count); }
    // True about once in `in` calls.
    bool OneIn(std::size_t in) { return Below(in) == 0; }

private:
    std::uint64_t state_;
};

}  // namespace tests
