// The connectivity check and the game-info table.
#include <algorithm>

#include "engine/engine.h"
#include "game/promotion/promotion.h"

namespace game::commonFunctions {
namespace {

constexpr int kDefaultProbeTimeoutMs = 3000;
constexpr int kLongestProbeTimeoutMs = 30000;  // start-up waits for it: keep it bounded

const char* const kGameName = "Brimble";

}  // namespace

void checkInternet(GameContext& ctx) {
    const std::string& probe = ctx.links.connectivityProbeUrl;
    if (!engine::isWebUrl(probe)) {
        ctx.session.internet = 0;
        return;
    }
    int timeoutMs = ctx.links.connectivityTimeoutMs > 0 ? ctx.links.connectivityTimeoutMs : kDefaultProbeTimeoutMs;
    timeoutMs = std::min(timeoutMs, kLongestProbeTimeoutMs);
    ctx.session.internet = ctx.engine.http().getBlocking(probe, timeoutMs).has_value() ? 1 : 0;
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
