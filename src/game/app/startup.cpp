#include "game/app/startup.h"

#include "game/kit/connectivity.h"
#include "game/promotion/promotion.h"
#include "game/kit/navigation.h"
#include "game/kit/records_access.h"

namespace game {

void startUp(GameContext& ctx, const std::string& firstScene) {
    SessionState& session = ctx.session;

    // A desktop window has no status bar to hide. The one connection to the level
    // records that the scenes share is opened here and kept for the rest of the run.
    levelRecords(ctx);

    session.internet.reset();
    session.loadGame = 1;
    session.font = "DroidSans-Bold";
    session.spotadFlag = 1;
    session.adgenerated = 0;
    if (session.spotImage) session.spotImage->removeSelf();
    session.spotImage.reset();
    session.spotadUrl.reset();
    session.buttonActive = 0;
    session.displayBanner = 1;

    // What needs the check's answer follows it, in this order, whenever it comes: headless
    // at once, in a window while the first scene already fades in.
    commonFunctions::checkInternet(ctx, [&ctx] {
        if (ctx.session.internet == 1 && ctx.session.displayBanner == 1) requestSpotAd(ctx);
        startAdverts(ctx);
    });

    changeScene(ctx, firstScene);
}

}  // namespace game
