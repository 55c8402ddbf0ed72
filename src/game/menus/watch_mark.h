#pragma once
// The small play mark on a won level's tile whose best run is kept: a tap (or the focus
// ring's press, or the gamepad's A) watches the run; a run refused as no longer
// replaying takes its mark with it.
#include "engine/scene/display.h"
#include "game/kit/game_context.h"

namespace game {

void addWatchMark(GameContext& ctx, engine::Group& group, int level);

}  // namespace game
