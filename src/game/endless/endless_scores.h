#pragma once
// A finished run into the high scores, and the best a run is measured against.
#include <string>
#include <vector>

#include "game/endless/endless_run_result.h"
#include "game/kit/game_context.h"

namespace game {

// Keeps the run among the high scores where it belongs. True when it is the best of its
// kind (the endless runs, or its day's daily runs) and stands higher than nothing.
bool recordEndlessRun(GameContext& ctx, const EndlessRunResult& run);
// The best height in metres of `kind` (for the daily challenge: of the day `date`).
int bestEndlessHeight(GameContext& ctx, EndlessKind kind, const std::string& date);
// The row ids of the high scores of `kind` as the scores screen lists them.
std::vector<long long> highScoreIds(GameContext& ctx, EndlessKind kind);
// The place where a high score's recording is kept for watching it later: called with
// every finished run after the high scores saved it (one they did not take may have pushed
// nothing out, but is told all the same).
void keepHighScoreRecording(GameContext& ctx, const EndlessRunResult& run);

}  // namespace game
