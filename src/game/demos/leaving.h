#pragma once
// Leaving a screen that plays demonstrations (help, the hints): everything it set going
// stops before it goes, or, while a fade runs, nothing at all.
#include <memory>
#include <span>

#include "engine/core/scope.h"
#include "game/demos/timeline.h"
#include "game/kit/game_context.h"

namespace game::demos {

// False while a fade runs: the scene manager would drop a change of scene asked for now,
// so the screen stays and plays on. Otherwise releases the touch focus, stops every
// sequencer and cancels the scope's timers and movements; true: the screen may go.
bool stopForLeaving(GameContext& ctx, engine::Scope& scope, std::span<const std::unique_ptr<Sequencer>> sequencers);

}  // namespace game::demos
