#include "game/kit/app_lifecycle.h"

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "game/kit/connectivity.h"
#include "game/kit/saved_game.h"

namespace game {
namespace {

// The application's return from the background leaves every channel as the suspend found
// it: a channel already paused then (a level paused during its count-down holds its tick on
// channel 2) stays paused, instead of playing over a game that is still paused.
struct BackgroundState {
    bool suspended = false;
    std::vector<int> heldBefore;
};

void handleAppEvent(GameContext& ctx, BackgroundState& background, engine::AppEvent event) {
    auto& audio = ctx.engine.audio();
    switch (event) {
        case engine::AppEvent::exit:
            audio.stop(engine::kAllChannels);
            saveWhatIsDue(ctx);
            break;
        case engine::AppEvent::suspend:
            if (!background.suspended) {
                for (int channel = 1; channel <= engine::kMixChannels; ++channel) {
                    if (audio.isPaused(channel)) background.heldBefore.push_back(channel);
                }
            }
            background.suspended = true;
            audio.pause(engine::kAllChannels);
            break;
        case engine::AppEvent::resume:
            audio.resume(engine::kAllChannels);
            for (int channel : background.heldBefore) audio.pause(channel);
            background = {};
            commonFunctions::checkInternet(ctx);
            break;
    }
}

}  // namespace

void installAppEventHandler(GameContext& ctx) {
    if (ctx.session.appEventHandlerInstalled) return;
    auto background = std::make_shared<BackgroundState>();
    ctx.engine.setAppEventListener(
        [&ctx, background](engine::AppEvent event) { handleAppEvent(ctx, *background, event); });
    ctx.session.appEventHandlerInstalled = true;
}

}  // namespace game
