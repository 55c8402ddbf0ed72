#pragma once
// The stage's layer for what the promotion shows outside every scene (the spot image,
// the rating prompt): just above the scenes, below the engine's alerts.
#include "engine/scene/display.h"
#include "game/kit/game_context.h"

namespace game {

engine::Group& promotionLayer(GameContext& ctx);
// The layer if it has been made, else nullptr (makes nothing).
engine::Group* existingPromotionLayer(GameContext& ctx);

}  // namespace game
