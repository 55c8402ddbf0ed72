#include "game/kit/records_access.h"

#include "game/kit/saved_game.h"
#include "game/storage/level_records.h"
#include "engine/platform/storage.h"

namespace game {

LevelRecords& levelRecords(GameContext& ctx) {
    if (!ctx.records) {
        ctx.records = std::make_shared<LevelRecords>(ctx.engine.storage().documentsPath(kLevelRecordsFile));
    }
    return *ctx.records;
}

}  // namespace game
