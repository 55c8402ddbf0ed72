#include <memory>

#include "game/play/level_scene.h"
#include "game/shell/scene_catalogue.h"

namespace game {

void registerLevelScenes(GameContext& ctx) {
    for (const LevelSpec& spec : levelTable()) {
        ctx.engine.scenes().registerScene(spec.sceneName(),
                                          [&ctx, &spec] { return std::make_unique<LevelScene>(ctx, spec); });
    }
}

}  // namespace game
