#pragma once
// The connectivity check: whether the game can reach the network, kept in `internet` for
// every feature that needs a connection.
#include <functional>

#include "engine/net/http.h"
#include "game/kit/game_context.h"
#include "game/kit/link_settings.h"

namespace game::commonFunctions {

// Sets `internet` from a GET of the settings' probe page (1 reached, 0 not), then calls
// `then`. Headless the GET blocks, so the answer is there when this returns; in a window
// it runs beside the game and its answer comes with the network deliveries of a later
// step, so the window keeps painting and listening meanwhile.
void checkInternet(GameContext& ctx, std::function<void()> then = {});
// The check itself on any Http: `answer` gets 1 or 0, at once when `wait`, else from the
// delivery of the step the reply (or the time limit) comes in.
void probeConnection(engine::Http& http, const LinkSettings& links, bool wait, std::function<void(int)> answer);
// The probe's time limit: the settings' value, capped so a silent network cannot hold
// the check for long.
int probeTimeoutMs(const LinkSettings& links);

}  // namespace game::commonFunctions
