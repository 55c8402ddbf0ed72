#pragma once
// The pack level a run is asked to start with (--pack-level ID:N).
#include <optional>
#include <string>

#include "game/kit/game_context.h"

namespace game {

// Chooses level N of the pack with id ID ("ID:N") for kPackLevelScene; when no sound pack
// has that id or it has no level N, says why and chooses nothing.
std::optional<std::string> choosePackLevel(GameContext& ctx, const std::string& idAndPlace);

}  // namespace game
