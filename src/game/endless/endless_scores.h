#pragma once
// A finished run into the high scores, and the best a run is measured against.
#include <string>

#include "game/endless/endless_run_result.h"
#include "game/kit/game_context.h"

namespace game {

// Keeps the run among the high scores where it belongs. True when it is the best of its
// kind (the endless runs, or its day's daily runs) and stands higher than nothing.
bool recordEndlessRun(GameContext& ctx, const EndlessRunResult& run);
// The best height in metres of `kind` (for the daily challenge: of the day `date`).
int bestEndlessHeight(GameContext& ctx, EndlessKind kind, const std::string& date);
// The place where a high score's recording is kept for watching it later: called with
// every run the high scores took, after they saved it.
void keepHighScoreRecording(GameContext& ctx, const EndlessRunResult& run);

}  // namespace game
