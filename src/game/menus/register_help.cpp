#include "game/menus/help_scene.h"
#include "game/shell/scene_catalogue.h"

namespace game {

void registerHelpScene(GameContext& ctx) {
    ctx.engine.scenes().registerScene("balance_help", [&ctx] { return std::make_unique<HelpScene>(ctx); });
}

}  // namespace game
