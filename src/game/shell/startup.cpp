#include "game/shell/startup.h"

namespace game {

void startUp(GameContext& ctx, const std::string& firstScene) {
    ctx.engine.scenes().gotoScene(firstScene, true);
}

}  // namespace game
