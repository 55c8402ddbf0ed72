#include "game/kit/navigation.h"
#include "engine/core/scene.h"

#include <array>

namespace game {
namespace {

struct HintScene {
    int level;
    const char* scene;
};

constexpr std::array<HintScene, 4> kHintScenes{{
    {1, "level1Hint"},
    {2, "level2Hint"},
    {5, "level5Hint"},
    {12, "level12Hint"},
}};

}  // namespace

std::string levelSceneName(int level) { return "balance_level" + std::to_string(level); }

std::optional<std::string> hintSceneName(int level) {
    for (const auto& hint : kHintScenes) {
        if (hint.level == level) return std::string(hint.scene);
    }
    return std::nullopt;
}

std::string sceneForLevelTile(int level, int storedTime) {
    if (storedTime == 0) {
        if (auto hint = hintSceneName(level)) return *hint;
    }
    return levelSceneName(level);
}

bool sceneChangeAllowed(GameContext& ctx) { return !ctx.engine.scenes().isFading(); }

bool changeScene(GameContext& ctx, const std::string& scene) {
    ctx.engine.input().setFocus(nullptr);
    if (ctx.bestRuns.sceneChanging && sceneChangeAllowed(ctx)) ctx.bestRuns.sceneChanging(scene);
    return ctx.engine.scenes().gotoScene(scene, true);
}

}  // namespace game
