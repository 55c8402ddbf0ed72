/*
 * Forwards each call on the saved game data to a SavedState built from the context's documents
 * directory and records. Calls that depend on the current play also pass ctx.session.
 */
#include "game/storage/game_data.h"

#include "game/storage/saved_state.h"

namespace game {

namespace {

// Each caller gets a fresh object, so the documents directory is asked for anew every time and
// nothing is cached here.
SavedState savedStateOf(GameContext& ctx) { return SavedState(ctx.engine.storage().documentsDir(), ctx.records); }

}  // namespace

namespace anim {

std::optional<nlohmann::json> readGameData(GameContext& ctx, const std::string& fileName) {
    return savedStateOf(ctx).read(fileName);
}

bool writeGameData(GameContext& ctx, const std::string& fileName, const nlohmann::json& value) {
    return savedStateOf(ctx).write(fileName, value);
}

}  // namespace anim

void prepareGameDataForRun(GameContext& ctx) { savedStateOf(ctx).prepareForRun(ctx.session); }

void ensureLevelRecordsTable(GameContext& ctx) { savedStateOf(ctx).ensureLevelRecordsTable(); }

bool updateGameData(GameContext& ctx, const std::function<void(nlohmann::json& record)>& change) {
    return savedStateOf(ctx).updateGameData(change);
}

void recordLevelProgress(GameContext& ctx) { savedStateOf(ctx).recordLevelProgress(ctx.session); }

int unlockedLevelCount(GameContext& ctx) { return savedStateOf(ctx).unlockedLevelCount(ctx.session); }

}  // namespace game
