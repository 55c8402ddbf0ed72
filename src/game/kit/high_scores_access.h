#pragma once
// The connection the game keeps to the endless run's high scores, in "data.db" beside the
// level records, opened on first use and kept for the rest of the run.
#include "game/kit/game_context.h"
#include "game/storage/high_scores.h"

namespace game {

HighScores& highScores(GameContext& ctx);

}  // namespace game
