#pragma once
// Registers every scene of the game under its name with the scene manager.
#include <string>
#include <vector>

#include "game/shell/game_context.h"

namespace game {

void registerAllScenes(GameContext& ctx);

// The name of every scene registerAllScenes registers, known without a context, so the
// command line's scene is checked before the window or the sound device opens.
bool isSceneName(const std::string& name);
std::vector<std::string> sceneNames();  // sorted

// Each subsystem registers its own scenes.
void registerMenuScenes(GameContext& ctx);   // balance_menu, balance_levelSelection
void registerHelpScene(GameContext& ctx);    // balance_help
void registerLevelScenes(GameContext& ctx);  // balance_level1 .. balance_level15
void registerHintScenes(GameContext& ctx);   // level1Hint, level2Hint, level5Hint, level12Hint

}  // namespace game
