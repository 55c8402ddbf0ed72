#pragma once
// Registers every scene of the game under its name with the scene manager: each folder
// of scenes registers its own.
#include <string>
#include <vector>

#include "game/kit/game_context.h"

namespace game {

void registerAllScenes(GameContext& ctx);

// The name of every scene registerAllScenes registers, known without a context, so the
// command line's scene is checked before the window or the sound device opens.
bool isSceneName(const std::string& name);
std::vector<std::string> sceneNames();  // sorted

}  // namespace game
