#pragma once
// The hint scenes, registered under their names with the scene manager.
#include "game/kit/game_context.h"

namespace game {

void registerHintScenes(GameContext& ctx);  // level1Hint, level2Hint, level5Hint, level12Hint

}  // namespace game
