/*
 * Ends the game either at once, on Ctrl+Q, or after an alert whose callback quits on Yes.
 */
#include "game/keys/quit_keys.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"
#include "game/kit/navigation.h"

namespace game {

namespace {

// Answers count from 1 in the order of the button list, where "Yes" comes first.
constexpr int kYes = 1;

void askToQuit(GameContext& ctx) {
    engine::Engine& engine = ctx.engine;
    // No, the last button, is the one that declines.
    ctx.ui.alerts().show(kQuitAlertTitle, "", {"Yes", "No"}, [&engine](int answer) {
        if (answer == kYes) engine.quit();
    });
}

}  // namespace

bool quitOnCtrlQ(GameContext& ctx, const engine::KeyPress& key) {
    if (!key.ctrl || key.alt || key.repeat || !key.is("Q")) return false;
    ctx.engine.quit();
    return true;
}

bool askToQuitOnTheMenu(GameContext& ctx) {
    if (ctx.engine.scenes().currentName() != kMenuScene) return false;
    // The key counts as taken even when no alert is shown.
    if (sceneChangeAllowed(ctx)) askToQuit(ctx);
    return true;
}

}  // namespace game
