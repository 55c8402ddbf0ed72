#pragma once
// The results of an endless or daily run: its height, pieces and time, the best so far
// (the run saved among the high scores first), and Retry, Menu and Scores.
#include "engine/core/scene.h"
#include "game/endless/endless_run_result.h"
#include "game/kit/game_context.h"

namespace game {

engine::GroupPtr openEndlessResults(GameContext& ctx, engine::Scene& scene, const EndlessRunResult& run);

}  // namespace game
