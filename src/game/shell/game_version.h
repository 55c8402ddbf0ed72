#pragma once
// The game's version, as a recording's head names it.
namespace game {

inline constexpr const char* kGameVersion = "1.0.0";

}  // namespace game
