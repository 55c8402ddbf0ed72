#pragma once
// Small helpers the game asks of the platform: a number formatter and seeded random
// whole numbers.
#include <cstdint>
#include <random>
#include <string>

namespace engine {

// A whole number with 0 decimals and thousands grouped: 1234567 -> "1,234,567".
std::string formatNumber(long long value);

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
