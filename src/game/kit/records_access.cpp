/*
 * Creates the records on the first call and returns that same shared object while the context
 * holds it, tied to the context's save ledger.
 */
#include "game/kit/records_access.h"

#include "game/storage/game_data.h"
#include "game/storage/level_records.h"
#include "engine/platform/storage.h"

namespace game {

LevelRecords& levelRecords(GameContext& ctx) {
    if (!ctx.records) {
        ctx.records = std::make_shared<LevelRecords>(ctx.engine.storage().documentsPath(kLevelRecordsFile),
                                                     ctx.saveLedger);
    }
    return *ctx.records;
}

}  // namespace game
