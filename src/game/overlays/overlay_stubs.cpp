// Placeholder bodies so the game links while the overlays are being built; replaced by
// pause_overlay.cpp, level_complete.cpp and level_failed.cpp in this folder.
#include "game/overlays/overlays.h"

namespace game::anim {
engine::GroupPtr bgPauseScreen(GameContext&, engine::Scene&, PauseArguments) { return engine::Group::create(); }
std::array<int, 2> scoreCount(GameContext&, engine::Scene&, int, int, int) { return {0, 1}; }
engine::GroupPtr onGameOver(GameContext&, engine::Scene&, int) { return engine::Group::create(); }
}  // namespace game::anim
