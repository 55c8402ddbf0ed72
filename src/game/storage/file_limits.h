#pragma once
// The largest files of each kind the game reads: a saved game, a settings file. Anything
// larger is not read (a saved game then counts as missing).
#include <cstddef>

namespace game {

inline constexpr std::size_t kSaveFileLimit = 256 * 1024;
inline constexpr std::size_t kSettingsFileLimit = 256 * 1024;

}  // namespace game
