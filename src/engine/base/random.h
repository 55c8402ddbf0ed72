#pragma once
// Seeded random whole numbers, the same sequence on every platform.
#include <cstdint>
#include <random>

namespace engine {

// Uniform random whole numbers from one seed, the same sequence on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : state_(seed) {}
    void seed(std::uint64_t seed) { state_.seed(seed); }
    int uniform(int low, int high);  // inclusive on both ends; low when high < low

private:
    std::mt19937_64 state_;
};

}  // namespace engine
