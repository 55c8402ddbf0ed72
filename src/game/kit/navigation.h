#pragma once
// The names of the scenes and the one way every scene change of the game is made.
#include <optional>
#include <string>

#include "game/level_count.h"
#include "game/kit/game_context.h"

namespace game {

inline constexpr const char* kMenuScene = "balance_menu";
inline constexpr const char* kLevelSelectionScene = "balance_levelSelection";
inline constexpr const char* kHelpScene = "balance_help";
inline constexpr const char* kEndlessHubScene = "balance_endlessHub";

// "balance_level" followed by the level number in decimal.
std::string levelSceneName(int level);
// The hint scene shown before a built-in level whose row names one (1, 2, 5 and 12).
std::optional<std::string> hintSceneName(int level);
// What a tap on the open tile of `level` opens: its hint while the level has never been
// won (`storedTime` 0) and it has one, else the level itself.
std::string sceneForLevelTile(int level, int storedTime);

// False while a fade runs: the scene manager would ignore a change of scene asked for
// now, so a handler that leaves its scene checks this before it disables or tears down
// anything.
bool sceneChangeAllowed(GameContext& ctx);

// Releases the touch focus and changes to `scene` with the fade. False when the scene
// manager ignored the request (a fade is already running, or the name is unknown).
bool changeScene(GameContext& ctx, const std::string& scene);

}  // namespace game
