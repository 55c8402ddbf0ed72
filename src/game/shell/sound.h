#pragma once
// Sound effects and music. Every effect goes through playSound, which honours the sound
// setting; the music is started and stopped by the menu and the toggles.
#include <optional>

#include "game/shell/game_context.h"

namespace game::anim {

inline constexpr int kMusicChannel = 1;
inline constexpr int kTickChannel = 2;

// Plays `sound` unless sound effects are off; gives back the channel it plays on.
std::optional<int> playSound(GameContext& ctx, engine::SoundId sound, int loops = 0,
                             std::optional<int> channel = std::nullopt);

}  // namespace game::anim
