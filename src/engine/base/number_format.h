#pragma once
// Numbers as the game shows them to the player.
#include <string>

namespace engine {

// A whole number with 0 decimals and thousands grouped: 1234567 -> "1,234,567".
std::string formatNumber(long long value);

}  // namespace engine
