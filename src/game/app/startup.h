#pragma once
// Start-up, between the launch and the first scene.
#include <string>

#include "game/kit/game_context.h"

namespace game {

// Runs the start-up steps and changes to `firstScene` (normally the menu) with the fade.
void startUp(GameContext& ctx, const std::string& firstScene);

}  // namespace game
