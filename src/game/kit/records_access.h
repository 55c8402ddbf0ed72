#pragma once
// The connection the game keeps to the level records ("data.db" in the documents
// directory), opened on first use and kept for the rest of the run.
#include "game/kit/game_context.h"

namespace game {

LevelRecords& levelRecords(GameContext& ctx);

}  // namespace game
