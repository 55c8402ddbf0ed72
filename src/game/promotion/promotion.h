#pragma once
// Sharing, adverts, rating and promotion as the screens call them.
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "game/shell/game_context.h"

namespace game {

namespace commonFunctions {
// Sets `internet` from a blocking GET of the settings' probe page (1 reached, 0 not).
void checkInternet(GameContext& ctx);
// The 13 entries of the game-info table, numbered from 1 as the game names them
// (index 0 of the vector is entry 1).
std::vector<std::string> getGameInfo(const GameContext& ctx);
}  // namespace commonFunctions

namespace share {
struct Options {
    std::optional<std::string> message, name, caption, description, link, picture;
};
void facebook(GameContext& ctx, const Options& options = {});
void twitter(GameContext& ctx, const Options& options = {});
}  // namespace share

// The connection alert every network feature shows when there is no connection.
void showConnectionAlert(GameContext& ctx);
// The mail composer; refuses with the connection alert unless `internet` is 1.
void composeMail(GameContext& ctx, const std::string& subject, const std::string& htmlBody);

namespace anim {
// One banner of the strip, centred at (x, y), in a new group the caller inserts.
engine::GroupPtr bottomBanners(GameContext& ctx, const std::string& platform, float x, float y);
// Opens the rating prompt unless the player has already chosen to rate.
void rateUs(GameContext& ctx);
// The promotion alert.
void checkoutApp(GameContext& ctx);
}  // namespace anim

// Interstitial adverts at a named location ("Brimble_App_Launch", ...).
void showInterstitial(GameContext& ctx, const std::string& location);
// Start-up: starts the advert client and, with a connection, asks for the spot feed.
void startAdverts(GameContext& ctx);
void requestSpotAd(GameContext& ctx);
// Opens `spotadUrl` in the browser (http and https only).
void openSpotAd(GameContext& ctx);

}  // namespace game
