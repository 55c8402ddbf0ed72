#include "engine/base/util.h"

namespace engine {

std::string formatNumber(long long value) {
    // Work on the magnitude as unsigned so the smallest long long does not overflow.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

int Random::uniform(int low, int high) {
    if (high <= low) return low;
    // std::uniform_int_distribution differs between standard libraries; this does not.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(high) - low) + 1;
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = state_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<long long>(low) + static_cast<long long>(draw % span));
}

}  // namespace engine
