// The spot advert: feed and image from loopback servers, shown on the menu only, and a
// broken or hostile feed that changes nothing.
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

#include "game/promotion/promotion.h"
#include "promotion_fixture.h"
#include "engine/core/scene.h"

namespace promotion_test {
namespace {

// Follows the spot advert from the feed to the screen, with one loopback server handing out both
// the feed and the images. The icon address inside feedBody picks the route, and so the kind of
// image reply: good, garbage, too long, too large once decoded, or stalled. A test sets feedBody
// and the scene first, then calls fetch(), which marks the connection as present, makes the
// request and steps the frames. The outcome is read from the session fields, the display objects,
// the trace and the stored spotad.png.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stands in for the main menu: the spot image goes on the stage only while it shows.
class StandInScene : public engine::Scene {
public:
    void create() override {}
};

class SpotAdTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        for (const char* name : {"balance_menu", "balance_level1"}) {
            engine->scenes().registerScene(name, [] { return std::make_unique<StandInScene>(); });
        }
        // The menu has to be the current scene before a fetch, because an image that arrives on
        // another scene is not put on the stage.
        engine->scenes().gotoScene("balance_menu", false);
        writePng(root / "served.png", 93, 61);
        pngBytes = fileText(root / "served.png");
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            // The body is read when the request comes in, so a test can change feedBody between
            // fetches without restarting the server.
            s.Get("/feed", [this](const httplib::Request&, httplib::Response& response) {
                response.set_content(feedBody, "application/json");
            });
            s.Get("/broken-feed", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
            s.Get("/spot.png", [this](const httplib::Request&, httplib::Response& response) {
                response.set_content(pngBytes, "image/png");
            });
            // The content type claims a PNG while the bytes are plain text, so the reply has to be
            // judged by its content.
            s.Get("/garbage.png", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("this is not an image", "image/png");
            });
            // Small on the wire, enormous once decoded.
            s.Get("/vast.png", [this](const httplib::Request&, httplib::Response& response) {
                response.set_content(vastPngBytes, "image/png");
            });
            // Answers only long after the download's time limit, unless the test ends first.
            s.Get("/stalling.png", [this](const httplib::Request&, httplib::Response& response) {
                std::unique_lock lock(stall.mutex);
                // Waiting gives up the mutex, which lets TearDown set the flag. The predicate
                // covers a release that came before the wait began as well as a spurious wake-up.
                stall.ended.wait_for(lock, std::chrono::seconds(30), [this] { return stall.released; });
                response.set_content(pngBytes, "image/png");
            });
            s.Get("/huge.png", [this](const httplib::Request&, httplib::Response& response) {
                // Begins with the valid image and adds 3,145,728 zero bytes, so its opening bytes
                // give no ground for refusal and its length does.
                response.set_content(pngBytes + std::string(3 * 1024 * 1024, '\0'), "image/png");
            });
        });
        ctx->links.spotAdFeedUrl = server->url("/feed");
        // The icon address contains the server's own address, so the feed can only be built once
        // the server exists.
        feedBody = feedNaming("https://store.example.com/promoted", server->url("/spot.png"));
    }

    // Lets a waiting handler go before anything is torn down; it could otherwise hold its server
    // thread for up to 30 seconds. The flag changes under the mutex so that a handler between
    // checking it and going to sleep cannot miss the notification.
    void TearDown() override {
        {
            std::lock_guard lock(stall.mutex);
            stall.released = true;
        }
        stall.ended.notify_all();
        PromotionTest::TearDown();
    }

    // The braces nest to {"data":{"app":[{"url":...,"icon":...}]}}. The extra pair around the
    // entry makes "app" a list of one; without it the entry itself would be the value.
    static std::string feedNaming(const std::string& url, const std::string& icon) {
        return nlohmann::json{{"data", {{"app", {{{"url", url}, {"icon", icon}}}}}}}.dump();
    }

    // Start-up's request with a connection, then the frames that deliver feed and image.
    void fetch() {
        ctx->session.internet = 1;
        game::requestSpotAd(*ctx);
        steps(4);
    }

    // Checks that nothing was half recorded: a feed that parses but whose image is refused must
    // not leave its address behind either.
    void expectNoAdvert() {
        EXPECT_EQ(ctx->session.adgenerated, 0);
        EXPECT_FALSE(ctx->session.spotadUrl);
        EXPECT_FALSE(ctx->session.spotImage);
    }

    struct Stall {
        std::mutex mutex;
        std::condition_variable ended;
        bool released = false;
    };
    Stall stall;  // outlives the server, whose handler waits on it
    std::unique_ptr<LoopbackServer> server;
    // vastPngBytes stays empty until the one test that needs it fills it, before its first fetch.
    std::string pngBytes, vastPngBytes;
    std::string feedBody;
};

TEST_F(SpotAdTest, DownloadWhileTheMenuShowsPutsTheImageOnTheStage) {
    fetch();
    EXPECT_EQ(ctx->session.adgenerated, 1);
    EXPECT_EQ(ctx->session.spotadUrl, "https://store.example.com/promoted");
    EXPECT_TRUE(std::filesystem::exists(tempDir / "spotad.png"));
    // A second handle to the image, so it can still be asked whether it is shown after the session
    // has let go of its own.
    auto image = ctx->session.spotImage;
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isShown()) << "placed on the stage";
    // The size is that of served.png, 93 by 61, so the image is shown unscaled.
    EXPECT_FLOAT_EQ(image->width, 93);
    EXPECT_FLOAT_EQ(image->height, 61);
    EXPECT_FLOAT_EQ(image->contentPosition().x, 50);
    EXPECT_FLOAT_EQ(image->contentPosition().y, 392);

    tap(50, 392);
    auto urls = traced("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://store.example.com/promoted");

    // Leaving the menu clears the flag, drops the session's handle and takes the image off the
    // display.
    game::leaveMenuSpotImage(*ctx);
    EXPECT_EQ(ctx->session.spotadFlag, 0);
    EXPECT_FALSE(ctx->session.spotImage);
    EXPECT_FALSE(image->isShown());
}

TEST_F(SpotAdTest, DownloadDuringALevelWaitsForTheNextMenuVisit) {
    ctx->session.spotadFlag = 0;  // the menu was left before the image arrived
    fetch();
    EXPECT_EQ(ctx->session.adgenerated, 1);
    EXPECT_FALSE(ctx->session.spotImage) << "not shown inside a level";

    // Two visits show that the image can be built again after leaving. Each time it becomes a
    // child of the menu group, which is removed at the end of the visit so that the next starts
    // empty.
    for (int visit = 1; visit <= 2; ++visit) {
        auto menu = engine->newGroup(engine->stage());
        game::showSpotImageInMenu(*ctx, *menu);
        EXPECT_EQ(ctx->session.spotadFlag, 1);
        // Must hold before the first child is taken on the next line.
        ASSERT_EQ(menu->numChildren(), 1u) << "visit " << visit;
        auto shown = menu->children()[0];
        EXPECT_FLOAT_EQ(shown->width, 93);
        EXPECT_FLOAT_EQ(shown->height, 61);
        EXPECT_FLOAT_EQ(shown->x, 50);
        EXPECT_FLOAT_EQ(shown->y, 392);
        game::leaveMenuSpotImage(*ctx);
        menu->removeSelf();
    }
    EXPECT_EQ(traced("http").size(), 2u) << "fetched once per run: the feed and the image";
}

// The image that went straight to the stage is taken away when the menu builds its own. Otherwise
// it would be on display twice.
TEST_F(SpotAdTest, MenuBuildMovesTheStageImageIntoTheMenu) {
    fetch();
    auto onStage = ctx->session.spotImage;
    ASSERT_TRUE(onStage);
    auto menu = engine->newGroup(engine->stage());
    game::showSpotImageInMenu(*ctx, *menu);
    EXPECT_FALSE(ctx->session.spotImage);
    EXPECT_FALSE(onStage->isShown());
    EXPECT_EQ(menu->numChildren(), 1u);
}

// The flag is not touched here; what differs is the current scene. The advert still counts as
// generated, and only the display is held back.
TEST_F(SpotAdTest, RunStartedOnAnotherSceneShowsNoImageThere) {
    engine->scenes().gotoScene("balance_level1", false);
    steps();
    fetch();
    EXPECT_EQ(ctx->session.adgenerated, 1);
    EXPECT_FALSE(ctx->session.spotImage);
}

TEST_F(SpotAdTest, NothingIsRequestedWithoutASettledConnection) {
    // Besides 1 for connected there are two other states, 0 and unset, and neither may lead to a
    // request.
    for (std::optional<int> internet : {std::optional<int>(0), std::optional<int>()}) {
        ctx->session.internet = internet;
        game::requestSpotAd(*ctx);
        steps(3);
        EXPECT_TRUE(traced("http").empty());
        expectNoAdvert();
    }
}

TEST_F(SpotAdTest, BrokenOrHostileFeedChangesNothing) {
    writePng(root / "vast.png", 2000, 2000);
    vastPngBytes = fileText(root / "vast.png");
    // Four million pixels packed into less than 1 MB. Were the file larger, it could be refused
    // for its length and the check on its dimensions would go untested.
    ASSERT_LT(vastPngBytes.size(), 1024u * 1024u) << "within the download limit";
    // The first three fail while the feed is read, the next two on an address that is not a web
    // address, and the rest on the image. An empty session is therefore expected at each stage of
    // the path.
    const std::vector<std::string> feeds{
        "not json at all",
        R"({"data":{"app":[]}})",
        R"({"data":{"app":[{"url":7,"icon":"x"}]}})",
        feedNaming("javascript:alert(1)", server->url("/spot.png")),
        feedNaming("https://store.example.com/promoted", "file:///etc/passwd"),
        feedNaming("https://store.example.com/promoted", server->url("/garbage.png")),
        feedNaming("https://store.example.com/promoted", server->url("/huge.png")),
        feedNaming("https://store.example.com/promoted", server->url("/vast.png")),
        feedNaming("https://store.example.com/promoted", deadAddress("/spot.png")),
    };
    // The session is not reset between feeds, so a feed that was wrongly accepted would also show
    // up in the rounds after it.
    for (const auto& feed : feeds) {
        feedBody = feed;
        fetch();
        expectNoAdvert();
        EXPECT_FALSE(std::filesystem::exists(tempDir / "spotad.png")) << feed;
        auto menu = engine->newGroup(engine->stage());
        game::showSpotImageInMenu(*ctx, *menu);
        EXPECT_EQ(menu->numChildren(), 0u) << feed;
        menu->removeSelf();
    }
    // Here the feed request itself fails with status 500, so there is no entry to read.
    ctx->links.spotAdFeedUrl = server->url("/broken-feed");
    fetch();
    expectNoAdvert();
}

TEST_F(SpotAdTest, ADownloadThatStallsIsGivenUp) {
    // The route would hand over a valid image after 30 seconds. A client that waited for it would
    // show the advert and fail this test, so the download has to end before that.
    feedBody = feedNaming("https://store.example.com/promoted", server->url("/stalling.png"));
    fetch();  // the frames wait for the download, which ends at its time limit
    expectNoAdvert();
    EXPECT_FALSE(std::filesystem::exists(tempDir / "spotad.png"));
}

TEST_F(SpotAdTest, OpenSpotAdOpensOnlyWebAddresses) {
    for (const char* url : {"mailto:someone@example.com", "file:///etc/passwd", "", "javascript:alert(1)"}) {
        // Sets the address directly, past the checks made on the feed, so the refusal must come
        // from openSpotAd itself.
        ctx->session.spotadUrl = url;
        game::openSpotAd(*ctx);
    }
    // An address that is not set at all is a different case from the empty string in the list
    // above.
    ctx->session.spotadUrl.reset();
    game::openSpotAd(*ctx);
    EXPECT_TRUE(traced("url").empty());
    // Shows that the function does open something, and that plain http counts as a web address
    // here.
    ctx->session.spotadUrl = "http://promo.example.com/app";
    game::openSpotAd(*ctx);
    EXPECT_EQ(traced("url").size(), 1u);
}

}  // namespace
}  // namespace promotion_test
