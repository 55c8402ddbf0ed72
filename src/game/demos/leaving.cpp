/*
 * Asks about the fade before touching anything, so a refusal leaves focus, sequencers and timers
 * as they were; the sequencers stop before their scope is cleared.
 */
#include "game/demos/leaving.h"

#include "engine/core/engine.h"
#include "engine/scene/input.h"
#include "game/kit/navigation.h"

namespace game::demos {

bool stopForLeaving(GameContext& ctx, engine::Scope& scope, std::span<const std::unique_ptr<Sequencer>> sequencers) {
    if (!sceneChangeAllowed(ctx)) return false;
    ctx.engine.input().setFocus(nullptr);
    for (const auto& sequencer : sequencers) sequencer->stop();
    scope.cancelTimersAndTransitions();
    return true;
}

}  // namespace game::demos
