/*
 * Registers one factory per level row, each building a fresh LevelScene when the scene manager
 * calls it.
 */
#include "game/play/register_levels.h"

#include <memory>

#include "game/levels/built_in_levels.h"
#include "game/play/level_scene.h"

namespace game {

void registerLevelScenes(GameContext& ctx) {
    // The factories keep references to the rows, so the table must outlive them.
    for (const LevelRow& desc : levelTable()) {
        ctx.engine.scenes().registerScene(desc.sceneName(),
                                          [&ctx, &desc] {
                                              ctx.packPlay.reset();  // a level of the game's own
                                              return std::make_unique<LevelScene>(ctx, desc);
                                          });
    }
}

}  // namespace game
