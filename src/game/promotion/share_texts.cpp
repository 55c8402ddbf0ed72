// What the menu and the level-complete screen share, word for word.
#include "engine/base/number_format.h"
#include "game/promotion/promotion.h"

namespace game::shareTexts {

std::string menuMailBody(const GameContext& ctx) {
    return "Brimble is an extremely fun strategy tower stacking game with real physics elements. Do you have the "
           "expertise to build-up a tower? Play this fun game and find out!  Get it now from Google Play Store! " +
           ctx.links.storeShortLink;
}

// The game's name is fixed text here and the link comes from the settings, so unlike
// scorePostMessage this needs no game info.
std::string scoreMailBody(const GameContext& ctx, long long totalScore) {
    return "I just scored " + engine::formatNumber(totalScore) +
           " Points in Brimble game. Get it now from Google Play Store! " + ctx.links.storeShortLink;
}

// Entries are numbered from 1 but the vector from 0: info[0] is entry 1 and info[2] is entry 3.
std::string scorePostMessage(const GameContext& ctx, long long totalScore) {
    const auto info = commonFunctions::getGameInfo(ctx);
    return "I just scored " + engine::formatNumber(totalScore) + " Points in " + info[0] +
           " game. Get it now from Google Play Store - " + info[2];
}

// The fixed text is percent-encoded by hand because share::twitter appends it to the address
// unchanged: %20 is a space and %23 a '#'. A plain '#' would end the query there.
std::string scoreMicroblogText(const GameContext& ctx, long long totalScore) {
    const auto info = commonFunctions::getGameInfo(ctx);
    return "I%20just%20scored%20" + engine::formatNumber(totalScore) +
           "%20Points%20in%20Brimble%20%23stacks%20game.%20Get%20it%20now%20from%20Google%20Play%20Store%20-%20" +
           info[2];
}

}  // namespace game::shareTexts

namespace game {

void mailGame(GameContext& ctx) { composeMail(ctx, shareTexts::kMailSubject, shareTexts::menuMailBody(ctx)); }

void mailScore(GameContext& ctx, long long totalScore) {
    composeMail(ctx, shareTexts::kMailSubject, shareTexts::scoreMailBody(ctx, totalScore));
}

// Only the message is set, so share::facebook fills the name, caption, description, link and
// picture from the game info.
void postScore(GameContext& ctx, long long totalScore) {
    share::Options options;
    options.message = shareTexts::scorePostMessage(ctx, totalScore);
    share::facebook(ctx, options);
}

// The message given here takes the place of entry 8, the default text in share::twitter.
void tweetScore(GameContext& ctx, long long totalScore) {
    share::Options options;
    options.message = shareTexts::scoreMicroblogText(ctx, totalScore);
    share::twitter(ctx, options);
}

}  // namespace game
