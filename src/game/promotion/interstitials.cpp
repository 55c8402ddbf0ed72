// The advert client's start, the interstitials, the launch count and the promotion alert.
#include <algorithm>
#include <cctype>

#include "game/promotion/advert_client.h"
#include "game/promotion/promotion.h"
#include "game/kit/user_secrets.h"
#include "game/kit/saved_game.h"
#include "engine/base/trace.h"
#include "engine/ui/ui.h"
#include "engine/ui/alerts.h"

namespace game {
namespace {

constexpr const char* kLaunchLocation = "Brimble_App_Launch";
constexpr std::size_t kSignatureLength = 40;

bool isSignature(const std::string& text) {
    return text.size() == kSignatureLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// What a connected launch shows, by its count.
enum class LaunchPromotion { none, interstitial, promotionAlert };

LaunchPromotion promotionForLaunch(long long count) {
    if (count == 4 || count == 10) return LaunchPromotion::promotionAlert;
    if (count == 1 || count == 3) return LaunchPromotion::interstitial;
    return LaunchPromotion::none;
}

}  // namespace

void startAdverts(GameContext& ctx) {
    // The signature is a credential: it goes to the client and nowhere else.
    advertClient(ctx).start(ctx.links.advertAppId, advertSignature(ctx), [](const std::string&) {});
    ctx.engine.trace().emit("ad", {{"op", "start"}});
}

std::string advertSignature(const GameContext& ctx) {
    return readUserSecret(userSecretsFileOf(ctx), kAdvertSignatureMember, kAdvertSignatureVariable, isSignature)
        .value_or(ctx.links.advertAppSignature);
}

void showInterstitial(GameContext& ctx, const std::string& location) {
    advertClient(ctx).show(location);
    ctx.engine.trace().emit("ad", {{"op", "show"}, {"location", location}});
}

void countLaunch(GameContext& ctx) {
    if (ctx.session.loadGame != 1) return;
    ctx.session.loadGame = 2;
    if (ctx.session.internet != 1) return;

    // Without a readable record the launch is not counted and shows nothing.
    auto existing = anim::readGameData(ctx, kGameDataFile);
    if (!existing || !existing->is_object()) return;
    // A damaged count has been repaired to 0 on reading, so it starts again.
    long long count = 0;
    const bool written = updateGameData(ctx, [&](nlohmann::json& record) {
        count = countedOnce(gameDataInt(record, "showAdCount", 0));
        record["showAdCount"] = count;
    });
    if (!written) return;
    switch (promotionForLaunch(count)) {
        case LaunchPromotion::promotionAlert: anim::checkoutApp(ctx); break;
        case LaunchPromotion::interstitial: showInterstitial(ctx, kLaunchLocation); break;
        case LaunchPromotion::none: break;
    }
}

namespace anim {

void checkoutApp(GameContext& ctx) {
    ctx.ui.alerts().show("Tindlecote", "Check out some of our other FREE cool apps from Tindlecote!",
                             {"Not Now", "Show Me!"},
                             [&ctx](int button) {
                                 if (button == 2) ctx.engine.device().openUrl(ctx.links.publisherPageUrl);
                             },
                             /*cancelButton=*/1);
}

}  // namespace anim
}  // namespace game
