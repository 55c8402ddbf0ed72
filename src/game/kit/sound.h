#pragma once
// Sound effects and music. Every effect goes through playSound, which honours the sound
// setting; the music is started and stopped by the menu and the toggles.
#include <optional>

#include "game/kit/game_context.h"

namespace game::anim {

inline constexpr int kMusicChannel = 1;
inline constexpr int kTickChannel = 2;

// Plays `sound` unless sound effects are off; gives back the channel it plays on.
std::optional<int> playSound(GameContext& ctx, engine::SoundId sound, int loops = 0,
                             std::optional<int> channel = std::nullopt);

}  // namespace game::anim

namespace game {

// Reserves channels 1 and 2 and loads the ten sounds into `ctx.session.sounds`, once per
// run: later calls do nothing. The menu's first build calls it; a scene opened directly
// (a level started with --scene) may call it too, so that its sounds exist.
void ensureSoundsLoaded(GameContext& ctx);

// Music on means musicMute 0 or 2; sound effects on means soundMute 0.
bool isMusicOn(const SessionState& session);
bool isSoundOn(const SessionState& session);

// Starts the background music on channel 1, looping, when it is on and not yet started.
void startMusicIfOn(GameContext& ctx);

// The two toggles shared by the menu and the pause overlay: each clicks, flips its
// setting, starts or stops the music as needed and stores the new value in
// "gameData.txt" (re-read first, so no other member is lost).
void switchMusic(GameContext& ctx);
void switchSound(GameContext& ctx);

}  // namespace game
