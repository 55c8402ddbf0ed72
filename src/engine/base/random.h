#pragma once
// Seeded random whole numbers, the same sequence on every platform.
#include <cstdint>
#include <random>

namespace engine {

// Uniform random whole numbers from one seed, the same sequence on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : state_(seed) {}
    void seed(std::uint64_t seed) {
        state_.seed(seed);
        drawn_ = 0;
    }
    int uniform(int low, int high);  // inclusive on both ends; low when high < low

    // How many raw numbers have been drawn since the seed, and passing over as many, so
    // that a game started part way through another can go on with the same sequence.
    std::uint64_t drawn() const { return drawn_; }
    void skip(std::uint64_t count) {
        state_.discard(count);
        drawn_ += count;
    }

private:
    std::mt19937_64 state_;
    std::uint64_t drawn_ = 0;
};

}  // namespace engine
