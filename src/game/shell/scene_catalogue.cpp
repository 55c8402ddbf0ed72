/*
 * Fills the scene manager by running each subsystem's registration on one context.
 */
#include "game/shell/scene_catalogue.h"

namespace game {

void registerAllScenes(GameContext& ctx) {
    registerMenuScenes(ctx);
    registerHelpScene(ctx);
    registerLevelScenes(ctx);
    registerHintScenes(ctx);
}

}  // namespace game
