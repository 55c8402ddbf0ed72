#include "game/shell/startup.h"

#include "game/promotion/promotion.h"
#include "game/shell/navigation.h"
#include "game/shell/records_access.h"

namespace game {

void startUp(GameContext& ctx, const std::string& firstScene) {
    SessionState& session = ctx.session;

    // A desktop window has no status bar to hide. The one connection to the level
    // records that the scenes share is opened here and kept for the rest of the run.
    levelRecords(ctx);

    session.internet.reset();
    session.loadGame = 1;
    session.font = "DroidSans-Bold";

    commonFunctions::checkInternet(ctx);

    session.spotadFlag = 1;
    session.adgenerated = 0;
    if (session.spotImage) session.spotImage->removeSelf();
    session.spotImage.reset();
    session.spotadUrl.reset();
    session.buttonActive = 0;
    session.displayBanner = 1;

    // Only a check that has already answered counts; an unsettled one asks for no feed.
    if (session.internet == 1 && session.displayBanner == 1) requestSpotAd(ctx);

    startAdverts(ctx);

    changeScene(ctx, firstScene);
}

}  // namespace game
