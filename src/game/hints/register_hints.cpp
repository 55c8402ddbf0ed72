#include "game/shell/scene_catalogue.h"

namespace game {

void registerHintScenes(GameContext&) {}

}  // namespace game
