/*
 * Binds each of the four scene names to a factory that builds the scene when asked. The free and
 * the daily run share one class and differ by kind. The factories hold the context by reference,
 * so it must outlive them.
 */
#include "game/endless/register_endless.h"

#include <memory>

#include "game/endless/endless_hub.h"
#include "game/endless/endless_names.h"
#include "game/endless/endless_scene.h"
#include "game/endless/scores_scene.h"
#include "game/kit/navigation.h"

namespace game {

void registerEndlessScenes(GameContext& ctx) {
    auto& scenes = ctx.engine.scenes();
    scenes.registerScene(kEndlessHubScene, [&ctx] { return std::make_unique<EndlessHubScene>(ctx); });
    scenes.registerScene(kEndlessScene, [&ctx] { return std::make_unique<EndlessScene>(ctx, EndlessKind::free); });
    scenes.registerScene(kDailyScene, [&ctx] { return std::make_unique<EndlessScene>(ctx, EndlessKind::daily); });
    scenes.registerScene(kScoresScene, [&ctx] { return std::make_unique<ScoresScene>(ctx); });
}

// Must name the same scenes as are registered above.
std::vector<std::string> endlessSceneNames() { return {kEndlessHubScene, kEndlessScene, kDailyScene, kScoresScene}; }

}  // namespace game
