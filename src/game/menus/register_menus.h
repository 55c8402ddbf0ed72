#pragma once
// The menus' scenes, registered under their names with the scene manager.
#include "game/kit/game_context.h"

namespace game {

void registerMenuScenes(GameContext& ctx);  // balance_menu, balance_levelSelection
void registerHelpScene(GameContext& ctx);   // balance_help

}  // namespace game
