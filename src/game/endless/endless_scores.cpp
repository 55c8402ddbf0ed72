#include "game/endless/endless_scores.h"

#include <algorithm>
#include <set>
#include <vector>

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
    keepHighScoreRecording(ctx, run);
    return kept && run.metres > bestBefore;
}

std::vector<long long> highScoreIds(GameContext& ctx, EndlessKind kind) {
    HighScores& scores = highScores(ctx);
    return kind == EndlessKind::daily ? scores.dailyBestIds() : scores.endlessBestIds();
}

// The run is kept under its row's key while the row is among those shown; the runs of rows
// that left them go, so that the store holds at most the ten of each kind.
void keepHighScoreRecording(GameContext& ctx, const EndlessRunResult& run) {
    const BestRunHooks& hooks = ctx.bestRuns;
    const std::string kind = toString(run.kind);
    const std::vector<long long> shown = highScoreIds(ctx, run.kind);
    const long long id = highScores(ctx).lastRecordedId();
    if (hooks.runEnded && std::find(shown.begin(), shown.end(), id) != shown.end())
        hooks.runEnded(highScoreRunKey(kind, id), run.metres);
    std::set<std::string> live;
    for (long long row : shown) live.insert(highScoreRunKey(kind, row));
    if (hooks.forgetRunsBut) hooks.forgetRunsBut(kind + "-", live);
}

}  // namespace game
