#pragma once
// The application leaving for the background, coming back and exiting, as the sound and
// the connection see it.
#include "game/kit/game_context.h"

namespace game {

// Installs the engine's one application-event listener, once per run: exit stops every
// channel and writes the saves that are due, suspend pauses them, resume resumes them (a count-down tick that a paused level
// held stays held) and runs the connectivity check again.
void installAppEventHandler(GameContext& ctx);

}  // namespace game
