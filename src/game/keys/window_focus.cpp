/*
 * Turns a minimised or unfocused window into a tap on the current scene's pause button; a scene
 * that offers none for that role ignores the event.
 */
#include "game/keys/window_focus.h"

#include "engine/core/engine.h"
#include "game/kit/key_targets.h"

namespace game {

void installWindowFocusHandler(GameContext& ctx) {
    ctx.engine.setWindowEventListener([&ctx](engine::WindowEvent event) {
        if (event != engine::WindowEvent::minimized && event != engine::WindowEvent::focusLost) return;
        if (engine::Button* pause = sceneButtonFor(ctx.engine.scenes().current(), KeyRole::pause)) pause->tap();
    });
}

}  // namespace game
