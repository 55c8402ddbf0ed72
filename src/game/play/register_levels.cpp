#include "game/shell/scene_catalogue.h"

namespace game {

void registerLevelScenes(GameContext&) {}

}  // namespace game
