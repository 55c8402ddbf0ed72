#include "game/kit/saved_game.h"

#include "game/kit/records_access.h"
#include "game/storage/saved_state.h"
#include "engine/platform/storage.h"

namespace game {

namespace {

constexpr int kOnlyGameMode = 1;

// Every view shares the run's one connection to the records, with the wins it keeps unsaved.
SavedState savedStateOf(GameContext& ctx) {
    levelRecords(ctx);
    return SavedState(ctx.engine.storage().documentsDir(), ctx.records, ctx.saveLedger);
}

}  // namespace

namespace anim {

std::optional<nlohmann::json> readGameData(GameContext& ctx, const std::string& fileName) {
    return savedStateOf(ctx).read(fileName);
}

bool writeGameData(GameContext& ctx, const std::string& fileName, const nlohmann::json& value) {
    return savedStateOf(ctx).write(fileName, value);
}

}  // namespace anim

void prepareGameDataForRun(GameContext& ctx) {
    SessionState& session = ctx.session;
    const SoundSettings settings = savedStateOf(ctx).prepareForRun({session.soundMute, session.musicMute});
    session.soundMute = settings.soundMute;
    session.musicMute = settings.musicMute;
}

void ensureLevelRecordsTable(GameContext& ctx) { savedStateOf(ctx).ensureLevelRecordsTable(); }

void saveWhatIsDue(GameContext& ctx) {
    // Only records that keep a win have anything due: a run that never opened them leaves them be.
    if (ctx.records && ctx.records->hasPendingWin()) savedStateOf(ctx).saveKeptWins();
}

bool updateGameData(GameContext& ctx, const std::function<void(nlohmann::json& record)>& change) {
    return savedStateOf(ctx).updateGameData(change);
}

void recordLevelProgress(GameContext& ctx) {
    const SessionState& session = ctx.session;
    savedStateOf(ctx).recordLevelProgress(session.currentLevel, session.mainLevel.value_or(kOnlyGameMode),
                                          session.gameMode.value_or(kOnlyGameMode));
}

int unlockedLevelCount(GameContext& ctx) {
    return savedStateOf(ctx).unlockedLevelCount(ctx.session.mainLevel.value_or(kOnlyGameMode));
}

}  // namespace game
