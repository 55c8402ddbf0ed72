/*
 * Builds scene names from level numbers and passes each change of scene to the scene manager.
 */
#include "game/kit/navigation.h"
#include "engine/core/scene.h"

#include "game/levels/built_in_levels.h"

namespace game {

std::string levelSceneName(int level) { return "balance_level" + std::to_string(level); }

std::optional<std::string> hintSceneName(int level) {
    const LevelRow* row = findLevel(level);
    if (!row || row->hintScene.empty()) return std::nullopt;
    return row->hintScene;
}

// With a stored time of 0, a level whose row is missing or names no hint still opens directly:
// level 3 without a hint gives "balance_level3".
std::string sceneForLevelTile(int level, int storedTime) {
    if (storedTime == 0) {
        if (auto hint = hintSceneName(level)) return *hint;
    }
    return levelSceneName(level);
}

bool sceneChangeAllowed(GameContext& ctx) { return !ctx.engine.scenes().isFading(); }

bool changeScene(GameContext& ctx, const std::string& scene) {
    ctx.engine.input().setFocus(nullptr);
    // The hook has to hear of the change before it happens, but not of one that a running fade
    // would make the manager ignore.
    if (ctx.bestRuns.sceneChanging && sceneChangeAllowed(ctx)) ctx.bestRuns.sceneChanging(scene);
    return ctx.engine.scenes().gotoScene(scene, true);
}

}  // namespace game
