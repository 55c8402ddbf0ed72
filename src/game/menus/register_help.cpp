#include "game/shell/scene_catalogue.h"

namespace game {

void registerHelpScene(GameContext&) {}

}  // namespace game
