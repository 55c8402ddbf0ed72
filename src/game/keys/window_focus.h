#pragma once
// The window going out of the player's sight (minimised, or the focus gone to another
// window) pauses a level that is playing, exactly as a tap on its pause button would, so
// that the player comes back to the pause overlay. Everywhere else nothing changes; the
// application suspend that minimising also brings is the app-event handler's.
#include "game/kit/game_context.h"

namespace game {

void installWindowFocusHandler(GameContext& ctx);

}  // namespace game
