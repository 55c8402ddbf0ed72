// The connection alert and the network-gated device services built on it.
#include "engine/core/engine.h"

#include <nlohmann/json.hpp>
#include "game/promotion/promotion.h"
#include "game/promotion/store_and_mail.h"
#include "game/promotion/store_rating.h"
#include "game/kit/saved_game.h"
#include "engine/ui/ui.h"
#include "engine/ui/alerts.h"

namespace game {

// The gated services show this and give up; none of them tries again by itself.
void showConnectionAlert(GameContext& ctx) {
    ctx.ui.alerts().show("Connection Error!!", "There is a problem connecting to the internet.", {"OK"});
}

void composeMail(GameContext& ctx, const std::string& subject, const std::string& htmlBody) {
    // Only the value 1 counts as connected. The session's flag is read as it stands and no
    // connection is tried here.
    if (ctx.session.internet != 1) {
        showConnectionAlert(ctx);
        return;
    }
    openMailComposer(ctx.engine.device(), ctx.engine.trace(), subject, htmlBody, true);
}

void openPublisherPage(GameContext& ctx) {
    if (ctx.session.internet != 1) {
        showConnectionAlert(ctx);
        return;
    }
    ctx.engine.device().openUrl(ctx.links.publisherPageUrl);
}

// Puts the connection test in front of recordRatingAndOpenStore, which makes none itself, so a
// direct caller has to decide that on its own.
void rateGameInStore(GameContext& ctx) {
    if (ctx.session.internet != 1) {
        showConnectionAlert(ctx);
        return;
    }
    recordRatingAndOpenStore(ctx);
}

// The mark is stored before the store page is opened, so `rateUs` is 1 once the player has been
// sent there, whether or not a rating follows.
void recordRatingAndOpenStore(GameContext& ctx) {
    // Re-read and written whole, so a member another screen stored meanwhile stays.
    updateGameData(ctx, [](nlohmann::json& record) { record["rateUs"] = 1; });
    openStorePage(ctx.engine.device(), ctx.engine.trace(), ctx.links.storeRatingPageTemplate,
                  ctx.links.storePackageName, {"google"});
}

}  // namespace game
