/*
 * Picks scenes and records by whether the context holds a pack play. With one, every level shares
 * a single scene and the place in the context selects which level it shows; without one, the level
 * number is part of the scene name.
 */
#include "game/kit/pack_navigation.h"

#include "engine/platform/storage.h"
#include "game/kit/navigation.h"
#include "game/level_count.h"
#include "game/storage/game_data.h"
#include "game/storage/pack_records.h"

namespace game {

std::string retrySceneName(const GameContext& ctx) {
    return ctx.packPlay ? std::string(kPackLevelScene) : levelSceneName(ctx.session.currentLevel);
}

std::string nextSceneName(GameContext& ctx) {
    if (!ctx.packPlay) return levelSceneName(ctx.session.currentLevel + 1);
    // This changes the context, so call it once per move: place 2 of 3 becomes 3. At the last
    // place, or in an editor's try, the place stays and the same level would play again.
    if (ctx.packPlay->hasNext()) ctx.packPlay->place += 1;
    return kPackLevelScene;
}

std::string leaveSceneName(const GameContext& ctx, const std::string& otherwise) {
    return playsEditorTry(ctx) ? ctx.packPlay->editorTry->returnScene : otherwise;
}

bool playsLastLevel(const GameContext& ctx, int level) {
    return ctx.packPlay ? !ctx.packPlay->hasNext() : level >= kLevelCount;
}

bool playsEditorTry(const GameContext& ctx) { return ctx.packPlay && ctx.packPlay->editorTry; }

// Needs `packPlay` set, as it is read unchecked. The old records are fetched before the win is
// written, or the score returned could already be this win's; a first win returns 0.
int recordPackWin(GameContext& ctx, int score, int stars) {
    PackRecords records(ctx.engine.storage().documentsPath(kLevelRecordsFile));
    const std::string& id = ctx.packPlay->pack->id;
    const auto before = records.levelsOf(id);
    const auto it = before.find(ctx.packPlay->place);
    records.recordWin(id, ctx.packPlay->place, score, stars);
    return it == before.end() ? 0 : it->second.bestScore;
}

}  // namespace game
