// The banner strip: a random banner of six, its store page by platform key, and the
// connection alert without a connection.
#include <set>

#include "game/promotion/promotion.h"
#include "promotion_fixture.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"
#include "engine/ui/alerts.h"

namespace promotion_test {
namespace {

// Builds banner strips, taps them and reads the result from the traced "url" records and the open
// alerts. The setup gives each pair of banner and platform its own address, 24 in all, so an
// opened page tells which pair was used. The banner is picked at random, so the tests read the
// choice from the strip's image. A strip is inserted into the scene's view before it is tapped.
class BannersTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        for (int k = 1; k <= 6; ++k) {
            std::string banner = "bottomBanner" + std::to_string(k);
            for (const char* platform : {"android", "kindle", "iphone", "ipad"}) {
                ctx->links.bannerStoreUrls[banner][platform] =
                    "https://store.example.com/" + std::string(platform) + "/game" + std::to_string(k);
            }
        }
    }

    // The strip's one image.
    engine::DisplayObjectPtr bannerOf(const engine::GroupPtr& strip) {
        // This check does not stop the test; on an empty strip the at(0) below throws instead of
        // reading past the end.
        EXPECT_EQ(strip->numChildren(), 1u);
        return strip->children().at(0);
    }
};

TEST_F(BannersTest, EveryStripPicksOneOfTheSixBanners) {
    std::set<std::string> seen;
    // With even odds, 200 draws miss a given banner with a chance of (5/6)^200, about 1 in 10^16,
    // so the test does not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        auto strip = game::anim::bottomBanners(*ctx, "android", 160, 455);
        auto image = std::dynamic_pointer_cast<engine::Image>(bannerOf(strip));
        ASSERT_TRUE(image);
        seen.insert(image->file);
        EXPECT_FLOAT_EQ(image->width, 320);
        EXPECT_FLOAT_EQ(image->height, 50);
        EXPECT_FLOAT_EQ(image->x, 160);
        EXPECT_FLOAT_EQ(image->y, 455);
    }
    std::set<std::string> all;
    for (int k = 1; k <= 6; ++k) all.insert("banner/bottomBanner" + std::to_string(k) + ".png");
    // Equality fails for a banner that never came up and also for a file outside the six.
    EXPECT_EQ(seen, all);
}

TEST_F(BannersTest, TouchEndedOpensTheBannersPageForThePlatform) {
    int touchesBeneath = 0;
    // Covers the whole 320 by 480 area and is inserted before the strips, so it lies under them
    // and counts each ended touch they let through.
    auto beneath = engine->newRect(engine->scenes().view(), 160, 240, 320, 480, {1, 1, 1, 1});
    beneath->onTouch = [&](const engine::TouchEvent& touch) {
        if (touch.phase == engine::TouchPhase::ended) ++touchesBeneath;
        return true;
    };
    for (const char* platform : {"android", "kindle", "iphone", "ipad"}) {
        auto strip = game::anim::bottomBanners(*ctx, platform, 160, 455);
        engine->scenes().view().insert(strip);
        std::string banner = bannerOf(strip)->name;
        // Dropping earlier records makes the count of one below apply to this platform's tap
        // alone.
        engine->trace().clear();
        ctx->session.internet = 1;
        tap(160, 455);
        auto urls = traced("url");
        ASSERT_EQ(urls.size(), 1u) << platform;
        // What follows the prefix is the banner's number: "bottomBanner3" leaves "3", which the
        // address ends in.
        std::string k = banner.substr(std::string("bottomBanner").size());
        EXPECT_EQ(urls[0]["url"], "https://store.example.com/" + std::string(platform) + "/game" + k);
        // The next strip takes the same place, so the old one must be gone before the next tap.
        strip->removeSelf();
    }
    EXPECT_EQ(touchesBeneath, 0) << "the ended touch is consumed";
}

TEST_F(BannersTest, WithoutAConnectionTheBannerShowsTheConnectionAlert) {
    auto strip = game::anim::bottomBanners(*ctx, "android", 160, 455);
    engine->scenes().view().insert(strip);
    // A check that found no connection (0) and a check that has not answered yet (empty) are
    // treated alike.
    for (std::optional<int> internet : {std::optional<int>(0), std::optional<int>()}) {
        ctx->session.internet = internet;
        tap(160, 455);
        auto open = alerts();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].title, "Connection Error!!");
        // Answers the alert so that the second round again finds exactly one open.
        ui->alerts().press(1);
    }
    EXPECT_TRUE(traced("url").empty());
}

TEST_F(BannersTest, UnknownPlatformOpensNothing) {
    auto strip = game::anim::bottomBanners(*ctx, "desktop", 160, 455);
    engine->scenes().view().insert(strip);
    // Online, so the missing store address is the only reason left for nothing to open, and no
    // connection alert is due either.
    ctx->session.internet = 1;
    tap(160, 455);
    EXPECT_TRUE(traced("url").empty());
    EXPECT_TRUE(alerts().empty());
}

}  // namespace
}  // namespace promotion_test
