// Posting to the social network and opening the microblog's share page.
#include "engine/core/engine.h"
#include "game/promotion/promotion.h"
#include "game/promotion/social_client.h"
#include "engine/ui/ui.h"
#include "engine/ui/alerts.h"

namespace game::share {
namespace {

// Game-info entries (numbered from 1) that give the defaults.
enum GameInfoEntry {
    kName = 1,
    kLink = 2,
    kMessage = 4,
    kPicture = 5,
    kCaption = 6,
    kDescription = 7,
    kMicroblogText = 8,
};

std::string optionOr(const std::optional<std::string>& option, const std::vector<std::string>& info,
                     GameInfoEntry entry) {
    return option ? *option : info[entry - 1];
}

}  // namespace

void facebook(GameContext& ctx, const Options& options) {
    if (ctx.session.internet == 0) {
        showConnectionAlert(ctx);
        return;
    }
    const auto info = commonFunctions::getGameInfo(ctx);
    SocialParams params{
        {"message", optionOr(options.message, info, kMessage)},
        {"name", optionOr(options.name, info, kName)},
        {"caption", optionOr(options.caption, info, kCaption)},
        {"description", optionOr(options.description, info, kDescription)},
        {"link", optionOr(options.link, info, kLink)},
        {"picture", optionOr(options.picture, info, kPicture)},
    };
    const std::string facebookAppID = ctx.links.socialAppId;
    socialClient(ctx);
    std::weak_ptr<SocialClient> weakClient = ctx.social;  // the client keeps this listener
    ctx.social->login(
        facebookAppID,
        [&ctx, weakClient, params](const SocialEvent& event) {
            if (event.isError) return;  // refused, cancelled or failed: nothing is shown
            if (event.kind == SocialEvent::Kind::login) {
                if (auto client = weakClient.lock()) client->request("me/feed", "POST", params);
            } else {
                ctx.ui.alerts().show("Facebook Post", "Your message was successfully published on Facebook wall!",
                                         {"OK"});
            }
        },
        {"publish_stream"});
}

void twitter(GameContext& ctx, const Options& options) {
    if (ctx.session.internet == 0) {
        showConnectionAlert(ctx);
        return;
    }
    const auto info = commonFunctions::getGameInfo(ctx);
    // The text is already percent-encoded by its caller and goes in as it is.
    ctx.engine.device().openUrl(ctx.links.microblogShareUrl + "?text=" + optionOr(options.message, info, kMicroblogText));
}

}  // namespace game::share
