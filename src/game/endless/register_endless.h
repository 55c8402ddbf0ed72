#pragma once
// Registers the endless run, the daily challenge, their hub and the high scores.
#include <string>
#include <vector>

#include "game/kit/game_context.h"

namespace game {

void registerEndlessScenes(GameContext& ctx);
std::vector<std::string> endlessSceneNames();

}  // namespace game
