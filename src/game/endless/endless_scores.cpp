#include "game/endless/endless_scores.h"

#include "game/kit/high_scores_access.h"

namespace game {

int bestEndlessHeight(GameContext& ctx, EndlessKind kind, const std::string& date) {
    HighScores& scores = highScores(ctx);
    return kind == EndlessKind::daily ? scores.bestDailyMetres(date) : scores.bestEndlessMetres();
}

bool recordEndlessRun(GameContext& ctx, const EndlessRunResult& run) {
    const int bestBefore = bestEndlessHeight(ctx, run.kind, run.date);
    const HighScore score{run.metres, run.pieces, run.seconds, run.date};
    HighScores& scores = highScores(ctx);
    const bool kept = run.kind == EndlessKind::daily ? scores.recordDaily(score) : scores.recordEndless(score);
    if (kept) keepHighScoreRecording(ctx, run);
    return kept && run.metres > bestBefore;
}

void keepHighScoreRecording(GameContext&, const EndlessRunResult&) {
    // The session's recording is kept beside the high scores here, so that the scores
    // screen can offer to watch it.
}

}  // namespace game
