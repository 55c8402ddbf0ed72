#pragma once
// The scene that plays the pack level the context names (GameContext::packPlay): the one
// level scene run with that level's row, holding the pack while it runs. The level's
// section of the state dump says which pack and level it is.
#include <memory>

#include "game/kit/game_context.h"

namespace engine {
class Scene;
}

namespace game {

// Registers kPackLevelScene.
void registerPackLevelScene(GameContext& ctx);

}  // namespace game
