#pragma once
// Gives a game its proof marks, replaying each proof the way --check-level does.
#include "game/app/application.h"

namespace game {

// `inBackground`: the replays run on a worker thread (the window's own session); otherwise
// each pack is checked when its marks are first asked for (headless runs and replays).
void installProofMarks(Application& app, bool inBackground);

}  // namespace game
