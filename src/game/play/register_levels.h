#pragma once
// The level scenes, registered under their names with the scene manager.
#include "game/kit/game_context.h"

namespace game {

void registerLevelScenes(GameContext& ctx);  // balance_level1 .. balance_level15

}  // namespace game
