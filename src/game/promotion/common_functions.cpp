// The connectivity check and the game-info table.
#include <algorithm>

#include "engine/core/engine.h"
#include "game/promotion/promotion.h"
#include "engine/net/http.h"

namespace game::commonFunctions {
namespace {

constexpr int kDefaultProbeTimeoutMs = 3000;
constexpr int kLongestProbeTimeoutMs = 5000;  // a check on resume waits for it: keep it short

const char* const kGameName = "Brimble";

}  // namespace

int probeTimeoutMs(const LinkSettings& links) {
    int timeoutMs = links.connectivityTimeoutMs > 0 ? links.connectivityTimeoutMs : kDefaultProbeTimeoutMs;
    return std::min(timeoutMs, kLongestProbeTimeoutMs);
}

void probeConnection(engine::Http& http, const LinkSettings& links, bool wait, std::function<void(int)> answer) {
    const std::string& probe = links.connectivityProbeUrl;
    if (!engine::isWebUrl(probe)) {
        answer(0);
        return;
    }
    const int timeoutMs = probeTimeoutMs(links);
    if (wait) {
        answer(http.getBlocking(probe, timeoutMs).has_value() ? 1 : 0);
        return;
    }
    engine::HttpLimits limits;
    limits.timeoutMs = timeoutMs;
    http.get(probe, [answer = std::move(answer)](const engine::HttpResponse& reply) { answer(reply.ok ? 1 : 0); },
             limits);
}

void checkInternet(GameContext& ctx, std::function<void()> then) {
    probeConnection(ctx.engine.http(), ctx.links, ctx.connectivityCheckWaits, [&ctx, then = std::move(then)](int internet) {
        ctx.session.internet = internet;
        if (then) then();
    });
}

std::vector<std::string> getGameInfo(const GameContext& ctx) {
    const LinkSettings& links = ctx.links;
    const std::string name = kGameName;
    return {
        name,
        links.storePageUrl,
        links.storeShortLink,
        name + " is an extremely fun strategy tower stacking game with real physics elements. Get it now from "
               "Google Play Store!",
        links.sharePictureUrl,
        " ",
        " ",
        "Brimble%20is%20strategy%20tower%20%23stacks%20game%20with%20real%20fun%20of%20physics%20elements.%20Get%"
        "20it%20now%20from%20Google%20Play%20Store!%20" +
            links.storeShortLink,
        "<p>Enjoyed building towers? Tindlecote makes more puzzle games with real physics. <b>Find them in the "
        "store!</b></p>",
        "\u2605\u2605 Please Review Us \u2605\u2605",
        "Please take a moment to rate this game. Simply click the rate button below and you will be taken to the "
        "Google Play Store!",
        links.storePageUrl,
        links.socialAppId,
    };
}

}  // namespace game::commonFunctions
