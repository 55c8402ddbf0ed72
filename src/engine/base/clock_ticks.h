#pragma once
// The virtual clock counts whole ticks of 1/60 ms: the fixed step of 1/60 s is 1000 ticks
// and a millisecond is 60. The clock and every due time built from steps and milliseconds
// are whole numbers, so they add up exactly and a time that falls on a step's end is that
// step's end, never a rounding beside it. Times are given and shown in milliseconds.
#include <cmath>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerMs = 60;
inline constexpr Ticks kTicksPerStep = 1000;

// Far beyond any session (some 30,000 years), and far inside a tick count's range: sums of
// times so clamped never overflow.
inline constexpr double kLongestMs = 1e15;

// The nearest tick: a time worked out in milliseconds (a difference of two clock readings,
// a step's length) lands on the tick it means. Not a number reads as 0.
inline Ticks ticksFromMs(double ms) {
    if (std::isnan(ms)) return 0;
    const double clamped = std::fmax(-kLongestMs, std::fmin(kLongestMs, ms));
    return static_cast<Ticks>(std::llround(clamped * static_cast<double>(kTicksPerMs)));
}

// The same number the clock has always shown: 25 steps read 25000 / 60 = 416.666... ms.
inline double msFromTicks(Ticks ticks) { return static_cast<double>(ticks) / static_cast<double>(kTicksPerMs); }

}  // namespace engine
