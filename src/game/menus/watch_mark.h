#pragma once
// The small play mark beside something whose best run is kept (a won level's tile, a high
// score's line): a tap (or the focus ring's press, or the gamepad's A) watches the run; a
// run refused as no longer replaying takes its mark with it.
#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/display.h"
#include "game/kit/game_context.h"

namespace game {

// The mark on level `level`'s tile, at its top right corner.
void addWatchMark(GameContext& ctx, engine::Group& group, int level);
// The mark for the run of `key`, centred at `at`, when that run is kept; its name is `name`.
void addWatchMarkAt(GameContext& ctx, engine::Group& group, const std::string& key, engine::Vec2 at,
                    engine::Vec2 size, const std::string& name = {});

}  // namespace game
