#pragma once
// Sharing, adverts, rating and promotion as the screens call them.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "game/kit/game_context.h"

namespace game {

namespace commonFunctions {
// The 13 entries of the game-info table, numbered from 1 as the game names them
// (index 0 of the vector is entry 1).
std::vector<std::string> getGameInfo(const GameContext& ctx);
}  // namespace commonFunctions

namespace share {
struct Options {
    std::optional<std::string> message, name, caption, description, link, picture;
};
// Both refuse (with the connection alert) only when `internet` is 0: an unsettled
// connection state is tried.
void facebook(GameContext& ctx, const Options& options = {});
void twitter(GameContext& ctx, const Options& options = {});
}  // namespace share

// The texts the two screens share. Total scores are rendered by engine::formatNumber.
namespace shareTexts {
inline constexpr const char* kMailSubject = "Brimble - Thought You Would Like It!";
std::string menuMailBody(const GameContext& ctx);
std::string scoreMailBody(const GameContext& ctx, long long totalScore);
std::string scorePostMessage(const GameContext& ctx, long long totalScore);
std::string scoreMicroblogText(const GameContext& ctx, long long totalScore);  // already encoded
}  // namespace shareTexts

// One call per share button. The menu's social and microblog buttons call
// share::facebook(ctx) and share::twitter(ctx) with the defaults.
void mailGame(GameContext& ctx);                       // the menu's E-mail
void mailScore(GameContext& ctx, long long totalScore);  // level complete: E-mail
void postScore(GameContext& ctx, long long totalScore);  // level complete: Facebook
void tweetScore(GameContext& ctx, long long totalScore); // level complete: Twitter

// The connection alert every network feature shows when there is no connection.
void showConnectionAlert(GameContext& ctx);
// The mail composer; refuses with the connection alert unless `internet` is 1.
void composeMail(GameContext& ctx, const std::string& subject, const std::string& htmlBody);

namespace anim {
// One banner of the strip, centred at (x, y), in a new group the caller inserts.
engine::GroupPtr bottomBanners(GameContext& ctx, const std::string& platform, float x, float y);
// Opens the rating prompt unless the player has already chosen to rate.
void rateUs(GameContext& ctx);
}  // namespace anim

// The rating prompt while it is open and shown, else nullptr; its answers are the buttons
// called kRatingNoButton and kRatingYesButton.
engine::Group* shownRatingPrompt(GameContext& ctx);
inline constexpr const char* kRatingNoButton = "no.png";
inline constexpr const char* kRatingYesButton = "yes.png";

namespace anim {
// The promotion alert.
void checkoutApp(GameContext& ctx);
}  // namespace anim

// The more-apps buttons: the publisher's page with a connection, else the connection alert.
void openPublisherPage(GameContext& ctx);
// The menu's Rate us (after its delay): with a connection stores `rateUs` 1 in
// "gameData.txt" and opens the store's rating page; else the connection alert.
void rateGameInStore(GameContext& ctx);

// Interstitial adverts at a named location ("Brimble_App_Launch", ...).
void showInterstitial(GameContext& ctx, const std::string& location);
// The menu's first build in a run (loadGame 1), whole: with a connection raises
// showAdCount in "gameData.txt" and shows the launch interstitial (counts 1 and 3) or the
// promotion alert (4 and 10); with or without one, sets loadGame to 2. Does nothing when
// loadGame is not 1.
void countLaunch(GameContext& ctx);

// Start-up: starts the advert client (the substitute when none is configured).
void startAdverts(GameContext& ctx);
// The signature the client starts with: the user's own (the variable
// BRIMBLE_ADVERT_SIGNATURE, else the secrets file's member "advertAppSignature", each 40
// hexadecimal characters), else the settings file's placeholder.
inline constexpr const char* kAdvertSignatureMember = "advertAppSignature";
inline constexpr const char* kAdvertSignatureVariable = "BRIMBLE_ADVERT_SIGNATURE";
std::string advertSignature(const GameContext& ctx);
// Start-up, after the connectivity check: asks for the spot feed when `internet` is 1.
void requestSpotAd(GameContext& ctx);
// Opens `spotadUrl` in the browser (http and https only).
void openSpotAd(GameContext& ctx);
// Menu build: sets spotadFlag 1 and, once the spot image is downloaded, moves it from the
// stage into `menuGroup` (93 by 61 at (50, 392)), tap opens the advert.
void showSpotImageInMenu(GameContext& ctx, engine::Group& menuGroup);
// Leaving the menu: sets spotadFlag 0 and removes the stage's spot image.
void leaveMenuSpotImage(GameContext& ctx);

}  // namespace game
