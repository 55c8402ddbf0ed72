// The banner strip along the bottom of most screens: one of six banners, picked afresh
// for every strip, each opening the store page of one of the maker's games.
#include "engine/core/engine.h"
#include "game/promotion/promotion.h"
#include "engine/base/random.h"
#include "engine/scene/input.h"

namespace game::anim {
namespace {

constexpr int kBannerCount = 6;
constexpr float kBannerWidth = 320, kBannerHeight = 50;

const std::string* bannerStoreUrl(const GameContext& ctx, const std::string& banner, const std::string& platform) {
    auto byBanner = ctx.links.bannerStoreUrls.find(banner);
    if (byBanner == ctx.links.bannerStoreUrls.end()) return nullptr;
    auto byPlatform = byBanner->second.find(platform);
    return byPlatform == byBanner->second.end() ? nullptr : &byPlatform->second;
}

}  // namespace

engine::GroupPtr bottomBanners(GameContext& ctx, const std::string& platform, float x, float y) {
    auto group = engine::Group::create();
    const std::string banner = "bottomBanner" + std::to_string(ctx.engine.random().uniform(1, kBannerCount));
    auto image = ctx.engine.newImage(*group, "banner/" + banner + ".png", kBannerWidth, kBannerHeight, x, y);
    image->name = banner;
    image->onTouch = [&ctx, banner, platform](const engine::TouchEvent& touch) {
        if (touch.phase != engine::TouchPhase::ended) return false;
        if (ctx.session.internet != 1) {
            showConnectionAlert(ctx);
        } else if (const std::string* url = bannerStoreUrl(ctx, banner, platform)) {
            ctx.engine.device().openUrl(*url);
        }
        return true;
    };
    return group;
}

}  // namespace game::anim
