#pragma once
// The player's choice to rate, shared by the menu's Rate us and the rating prompt's Yes.
#include "game/kit/game_context.h"

namespace game {

// Stores `rateUs` 1 in "gameData.txt" and opens the store's rating page ("google").
// The caller has already checked the connection.
void recordRatingAndOpenStore(GameContext& ctx);

}  // namespace game
