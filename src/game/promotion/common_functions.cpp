// The game-info table.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/promotion/promotion.h"
#include "engine/net/http.h"

namespace game::commonFunctions {
namespace {

const char* const kGameName = "Brimble";

}  // namespace

// The entries carry no labels, so a value is known by its position alone: keep the order, the two
// blank entries at 5 and 6, and the store page at both 1 and 11. The entry at 7 is percent-encoded
// by hand (%20 is a space, %23 a #), with the short link added to it unencoded; new wording there
// needs the same encoding.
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
