// The advert client's start, the interstitials, the launch count and the promotion alert.
#include "game/promotion/advert_client.h"
#include "game/promotion/promotion.h"
#include "game/storage/game_data.h"

namespace game {
namespace {

constexpr const char* kLaunchLocation = "Brimble_App_Launch";

// What a connected launch shows, by its count.
enum class LaunchPromotion { none, interstitial, promotionAlert };

LaunchPromotion promotionForLaunch(long long count) {
    if (count == 4 || count == 10) return LaunchPromotion::promotionAlert;
    if (count == 1 || count == 3) return LaunchPromotion::interstitial;
    return LaunchPromotion::none;
}

long long storedCount(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer()) return 0;  // a damaged count starts again
    long long value = it->get<long long>();
    return value < 0 ? 0 : value;
}

}  // namespace

void startAdverts(GameContext& ctx) {
    ctx.engine.device().setStorePageTemplate(ctx.links.storeRatingPageTemplate);
    // The signature is a credential: it goes to the client and nowhere else.
    advertClient(ctx).start(ctx.links.advertAppId, ctx.links.advertAppSignature, [](const std::string&) {});
    ctx.engine.trace().emit("ad", {{"op", "start"}});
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
    std::optional<long long> count;
    bool written = updateGameData(ctx, [&](nlohmann::json& record) {
        if (!record.is_object()) return;
        count = storedCount(record, "showAdCount") + 1;
        record["showAdCount"] = *count;
    });
    if (!written || !count) return;
    switch (promotionForLaunch(*count)) {
        case LaunchPromotion::promotionAlert: anim::checkoutApp(ctx); break;
        case LaunchPromotion::interstitial: showInterstitial(ctx, kLaunchLocation); break;
        case LaunchPromotion::none: break;
    }
}

namespace anim {

void checkoutApp(GameContext& ctx) {
    ctx.engine.alerts().show("Tindlecote", "Check out some of our other FREE cool apps from Tindlecote!",
                             {"Not Now", "Show Me!"}, [&ctx](int button) {
                                 if (button == 2) ctx.engine.device().openUrl(ctx.links.publisherPageUrl);
                             });
}

}  // namespace anim
}  // namespace game
