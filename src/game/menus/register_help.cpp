/*
 * Registers a factory that builds a new HelpScene each time it is called.
 */
#include "game/menus/register_menus.h"

#include "game/menus/help_scene.h"

namespace game {

void registerHelpScene(GameContext& ctx) {
    ctx.engine.scenes().registerScene("balance_help", [&ctx] { return std::make_unique<HelpScene>(ctx); });
}

}  // namespace game
