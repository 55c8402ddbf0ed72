// The spot advert: fetched once per run at start-up, shown on the main menu only.
#include <system_error>

#include "engine/core/engine.h"
#include "game/promotion/promotion.h"
#include "game/promotion/promotion_layer.h"
#include "game/promotion/spot_feed.h"
#include "game/kit/navigation.h"
#include "engine/base/url.h"
#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "engine/platform/storage.h"

namespace game {
namespace {

constexpr float kSpotWidth = 93, kSpotHeight = 61, kSpotX = 50, kSpotY = 392;
// Both come from outside: keep what they can cost small.
constexpr engine::HttpLimits kFeedLimits{.timeoutMs = 10000, .maxBytes = 64 * 1024};
constexpr engine::HttpLimits kImageLimits{.timeoutMs = 10000, .maxBytes = 1024 * 1024};

// The downloaded image in `parent`, tapping it opens the advert; nullptr when it does not decode.
engine::ImagePtr newSpotImage(GameContext& ctx, engine::Group& parent) {
    auto image = ctx.engine.newImageFromFile(parent, ctx.engine.storage().tempPath(kSpotImageFile), kSpotWidth,
                                             kSpotHeight, kSpotX, kSpotY);
    if (!image) return nullptr;
    image->name = "spotImage";
    // It lies over Rate us: every phase stops here, so a tap opens the advert only.
    image->onTouch = [&ctx](const engine::TouchEvent& touch) {
        if (touch.phase == engine::TouchPhase::ended) openSpotAd(ctx);
        return true;
    };
    return image;
}

bool spotImageDecodes(GameContext& ctx) {
    auto scratch = engine::Group::create();
    return newSpotImage(ctx, *scratch) != nullptr;
}

void imageDownloaded(GameContext& ctx, const std::string& advertUrl) {
    if (!isAcceptableSpotImage(ctx.engine.storage().tempPath(kSpotImageFile)) || !spotImageDecodes(ctx)) {
        std::error_code ignored;
        std::filesystem::remove(ctx.engine.storage().tempPath(kSpotImageFile), ignored);
        return;
    }
    ctx.session.spotadUrl = advertUrl;
    ctx.session.adgenerated = 1;
    // spotadFlag says the menu is showing; a run started on another scene (automation)
    // has the flag from start-up without the menu, and shows nothing there either.
    if (ctx.session.spotadFlag == 1 && ctx.engine.scenes().currentName() == kMenuScene) {
        ctx.session.spotImage = newSpotImage(ctx, promotionLayer(ctx));
    }
}

void feedArrived(GameContext& ctx, const engine::HttpResponse& reply) {
    if (!reply.ok) return;
    auto advert = readSpotFeed(reply.body);
    if (!advert) return;
    ctx.engine.http().download(
        advert->icon, ctx.engine.storage().tempPath(kSpotImageFile),
        [&ctx, url = advert->url](const engine::HttpResponse& download) {
            if (download.ok) imageDownloaded(ctx, url);
        },
        kImageLimits);
}

void removeStageSpotImage(GameContext& ctx) {
    if (ctx.session.spotImage) ctx.session.spotImage->removeSelf();
    ctx.session.spotImage.reset();
}

}  // namespace

void requestSpotAd(GameContext& ctx) {
    if (ctx.session.internet != 1 || ctx.session.displayBanner != 1) return;
    if (!engine::isWebUrl(ctx.links.spotAdFeedUrl)) return;
    ctx.engine.http().get(
        ctx.links.spotAdFeedUrl, [&ctx](const engine::HttpResponse& reply) { feedArrived(ctx, reply); }, kFeedLimits);
}

void openSpotAd(GameContext& ctx) {
    const auto& url = ctx.session.spotadUrl;
    if (url && engine::isWebUrl(*url)) ctx.engine.device().openUrl(*url);
}

void showSpotImageInMenu(GameContext& ctx, engine::Group& menuGroup) {
    ctx.session.spotadFlag = 1;
    if (ctx.session.adgenerated != 1) return;
    removeStageSpotImage(ctx);
    newSpotImage(ctx, menuGroup);
}

void leaveMenuSpotImage(GameContext& ctx) {
    ctx.session.spotadFlag = 0;
    removeStageSpotImage(ctx);
}

}  // namespace game
