#pragma once
// The results of an endless or daily run: its height, pieces and time, the best so far
// (the run saved among the high scores first), and Retry, Menu and Scores.
#include "engine/core/scene.h"
#include "game/endless/endless_scene.h"

namespace game {

engine::GroupPtr openEndlessResults(GameContext& ctx, engine::Scene& scene, const EndlessRunResult& run);

}  // namespace game
