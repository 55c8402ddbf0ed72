/*
 * Redraws raw numbers that would make some results likelier than others.
 */
#include "engine/base/random.h"

namespace engine {

int Random::uniform(int low, int high) {
    if (high <= low) return low;
    // std::uniform_int_distribution differs between standard libraries; this does not.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(high) - low) + 1;
    // For span 6 this is UINT64_MAX - 3, so the top four draws are rejected.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = state_();
        // Rejected draws count too, so skip(drawn()) reaches the same state.
        ++drawn_;
    } while (draw >= limit);
    return static_cast<int>(static_cast<long long>(low) + static_cast<long long>(draw % span));
}

}  // namespace engine
