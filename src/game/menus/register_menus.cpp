#include "game/shell/scene_catalogue.h"

namespace game {

void registerMenuScenes(GameContext&) {}

}  // namespace game
