#include "game/kit/high_scores_access.h"

#include "engine/platform/storage.h"
#include "game/kit/records_access.h"
#include "game/storage/game_data.h"

namespace game {

HighScores& highScores(GameContext& ctx) {
    if (!ctx.highScores) {
        // The level records open first: they set aside a file in the way, or one that is
        // no database, before this second connection reaches it.
        levelRecords(ctx);
        ctx.highScores = std::make_shared<HighScores>(ctx.engine.storage().documentsPath(kLevelRecordsFile),
                                                      ctx.saveLedger);
    }
    return *ctx.highScores;
}

}  // namespace game
