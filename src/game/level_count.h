#pragma once
// How many levels the game has: the one number the level table, the scene names, the level
// selection and the saves all agree on.
namespace game {

inline constexpr int kLevelCount = 15;

}  // namespace game
