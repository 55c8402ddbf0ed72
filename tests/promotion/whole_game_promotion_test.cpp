// The promotion in the whole game, booted headless against loopback servers: the launch
// count over runs, the spot image on the menu, and a feed that is broken or hostile.
#include <fstream>
#include <mutex>
#include <sstream>

#include "harness/headless_game.h"
#include "promotion_fixture.h"

namespace promotion_test {
namespace {

// Boots the whole game headless and checks how the promotion behaves from start-up onwards. One
// loopback server plays the connection probe, the feed, the image host and the social graph, and
// the settings file given to boot() decides whether the game can reach it. A test prepares the
// feed first, since the game fetches it during start-up, and then reads the trace, the state and
// the stored record. Boots within one test share a data directory, so the launch count carries
// over from one to the next.
class WholeGamePromotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        writePng(temp.path() / "served.png", 93, 61);
        std::ifstream in(temp.path() / "served.png", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        png = bytes.str();
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) {
            s.Get("/probe", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/html"); });
            s.Get("/feed/spot.json", [this](const httplib::Request&, httplib::Response& r) {
                // Handlers run on the server's threads while the test may replace the feed or read
                // the posted values, so both go through the mutex.
                std::lock_guard lock(mutex);
                r.set_content(feed, "application/json");
            });
            s.Get("/media/spot.png", [this](const httplib::Request&, httplib::Response& r) {
                r.set_content(png, "image/png");
            });
            s.Post("/graph/me/feed", [this](const httplib::Request& request, httplib::Response& r) {
                std::lock_guard lock(mutex);
                postAuthorization = request.get_header_value("Authorization");
                postedMessage = request.get_param_value("message");
                r.set_content("{}", "application/json");
            });
        });
        // Comes after the server is made, because the icon address contains the server's address.
        setFeed(nlohmann::json{{"data",
                                {{"app", {{{"url", "https://promo.example.com/app"},
                                           {"icon", server->url("/media/spot.png")}}}}}}}
                    .dump());
        // Only the connected settings name the server.
        connected = harness::writeTestSettings(temp.path() / "connected.json", server->url(""));
        offline = harness::writeTestSettings(temp.path() / "offline.json");
        dataDir = temp.path() / "data";
    }

    void setFeed(const std::string& body) {
        std::lock_guard lock(mutex);
        feed = body;
    }

    // Each call is a new launch on the same stored data. The previous game should be gone by then,
    // as it is in the loops below, where the pointer ends with each round.
    std::unique_ptr<harness::HeadlessGame> boot(const std::filesystem::path& settings) {
        harness::HeadlessGame::Options options;
        options.dataDir = dataDir;
        options.tempDir = temp.path() / "tmp";
        options.settingsFile = settings;
        auto game = std::make_unique<harness::HeadlessGame>(options);
        game->wait(500);  // start-up, the fade into the menu, the feed and the image
        return game;
    }

    static int launchInterstitials(harness::HeadlessGame& game) {
        int count = 0;
        // The default keeps an event without a location from throwing, and the comparison adds 0
        // or 1 to the count.
        for (const auto& ad : game.trace("ad")) count += ad.value("location", "") == "Brimble_App_Launch";
        return count;
    }
    static bool promotionAlertOpen(harness::HeadlessGame& game) {
        // The local copy keeps the state alive for as long as the loop walks through its alerts.
        const nlohmann::json state = game.state();
        for (const auto& alert : state["alerts"]) {
            if (alert["title"] == "Tindlecote") return true;
        }
        return false;
    }
    nlohmann::json storedRecord() const {
        // The last argument turns exceptions off, so text that is not JSON yields a discarded
        // value.
        return nlohmann::json::parse(harness::readFile(dataDir / "gameData.txt"), nullptr, false);
    }
    static nlohmann::json spotImage(harness::HeadlessGame& game) {
        // The display object is looked up by the absolute path of its image file. A null result
        // means that the image is not on show.
        return game.findObject(std::filesystem::absolute(game.tempDir() / "spotad.png").string());
    }

    harness::TempDir temp;
    std::mutex mutex;
    std::string feed, png, postAuthorization, postedMessage;
    // Declared after the mutex and the strings, so it is destroyed before them and its handlers
    // never outlive what they use.
    std::unique_ptr<LoopbackServer> server;
    std::filesystem::path connected, offline, dataDir;
};

TEST_F(WholeGamePromotionTest, ConnectedLaunchesShowTheInterstitialOrThePromotionAlert) {
    // The count rises by one per launch. Launches 1 and 3 show the interstitial, 4 and 10 the
    // alert, and the others up to 11 neither.
    for (int launch = 1; launch <= 11; ++launch) {
        auto game = boot(connected);
        EXPECT_EQ(storedRecord()["showAdCount"], launch);
        // The conditional applies to the whole "or": either launch expects 1, and the rest expect
        // 0.
        EXPECT_EQ(launchInterstitials(*game), launch == 1 || launch == 3 ? 1 : 0) << "launch " << launch;
        EXPECT_EQ(promotionAlertOpen(*game), launch == 4 || launch == 10) << "launch " << launch;
    }
}

TEST_F(WholeGamePromotionTest, LaunchesWithoutAConnectionAreNotCounted) {
    for (int run = 0; run < 2; ++run) {
        auto game = boot(offline);
        EXPECT_EQ(game->state()["session"]["internet"], 0);
        EXPECT_EQ(launchInterstitials(*game), 0);
        EXPECT_FALSE(promotionAlertOpen(*game));
        // The field may not have been written yet, so a missing one reads as 0.
        EXPECT_EQ(storedRecord().value("showAdCount", 0), 0);
        EXPECT_TRUE(game->trace("http").size() <= 1u) << "only the probe: no feed without a connection";
    }
    // After two offline runs this is still launch 1, so the interstitial meant for the first
    // launch has not been used up.
    auto game = boot(connected);
    EXPECT_EQ(storedRecord()["showAdCount"], 1);
    EXPECT_EQ(launchInterstitials(*game), 1);
}

TEST_F(WholeGamePromotionTest, SpotImageShowsOnTheMenuAndAgainOnTheNextVisit) {
    auto game = boot(connected);
    auto image = spotImage(*game);
    ASSERT_FALSE(image.is_null()) << "on the menu after start-up";
    EXPECT_FLOAT_EQ(image["x"].get<float>(), 50);
    EXPECT_FLOAT_EQ(image["y"].get<float>(), 392);
    EXPECT_FLOAT_EQ(image["width"].get<float>(), 93);
    EXPECT_FLOAT_EQ(image["height"].get<float>(), 61);
    EXPECT_EQ(game->state()["session"]["adgenerated"], 1);

    game->tap(50, 392);
    bool opened = false;
    // Looks through all the opened addresses, so the result does not depend on which came last.
    for (const auto& url : game->trace("url")) opened |= url["url"] == "https://promo.example.com/app";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(game->trace("store").empty()) << "the tap does not reach Rate us beneath";

    game->tap(160, 220);  // Play
    game->wait(1000);
    // The next tap aims at the back button of this scene, so going on from another one would prove
    // nothing.
    ASSERT_EQ(game->state()["scene"], "balance_levelSelection");
    EXPECT_TRUE(spotImage(*game).is_null()) << "not beyond the menu";
    EXPECT_EQ(game->state()["session"]["spotadFlag"], 0);

    game->tap(22, 30);  // back to the menu
    game->wait(1000);
    ASSERT_EQ(game->state()["scene"], "balance_menu");
    EXPECT_FALSE(spotImage(*game).is_null()) << "shown again on the next visit";
    // Counted over the whole run, with both visits to the menu in it, so a second fetch on
    // returning would give 2.
    std::size_t feedRequests = 0;
    for (const auto& http : game->trace("http")) feedRequests += http["url"] == server->url("/feed/spot.json");
    EXPECT_EQ(feedRequests, 1u) << "fetched once per run";
}

TEST_F(WholeGamePromotionTest, MenuShareButtonsReachTheirServices) {
    // Set before the boot so that the game can find the token whenever it reads it, and removed
    // once the post has had time to go out.
    setenv("BRIMBLE_SOCIAL_TOKEN", "menu-test-token", 1);
    auto game = boot(connected);
    game->tap(202, 392);  // social network
    game->wait(100);
    unsetenv("BRIMBLE_SOCIAL_TOKEN");
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(postAuthorization, "Bearer menu-test-token");
        EXPECT_EQ(postedMessage,
                  "Brimble is an extremely fun strategy tower stacking game with real physics elements. Get it now "
                  "from Google Play Store!");
    }
    auto state = game->state();
    ASSERT_FALSE(state["alerts"].empty());
    EXPECT_EQ(state["alerts"].back()["title"], "Facebook Post");
    game->run("alert 1");

    game->tap(248, 392);  // microblog
    auto urls = game->trace("url");
    ASSERT_FALSE(urls.empty());
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // It also shows that the spaces are sent as %20.
    EXPECT_EQ(urls.back()["url"].get<std::string>().rfind(server->url("/share?text=Brimble%20is%20strategy"), 0), 0u);

    game->tap(294, 392);  // e-mail
    auto mails = game->trace("mail");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["subject"], "Brimble - Thought You Would Like It!");
    // Goes through the trace of the complete run, start-up included, not just the events of the
    // share.
    for (const auto& event : game->trace()) {
        EXPECT_EQ(event.dump().find("menu-test-token"), std::string::npos) << event.dump();
    }
}

TEST_F(WholeGamePromotionTest, BrokenOrHostileFeedChangesNothing) {
    // One reply that is not JSON, one with an empty list, and one whose image is good but whose
    // address is not a web address.
    for (const std::string& body : {std::string("<html>oops</html>"), std::string(R"({"data":{"app":[]}})"),
                                    nlohmann::json{{"data", {{"app", {{{"url", "javascript:void(0)"},
                                                                       {"icon", server->url("/media/spot.png")}}}}}}}
                                        .dump()}) {
        // Has to come before the boot, which fetches the feed. Three boots on one data directory
        // are launches 1 to 3, so the alert of launch 4 does not come into play.
        setFeed(body);
        auto game = boot(connected);
        auto session = game->state()["session"];
        EXPECT_EQ(session["adgenerated"], 0) << body;
        EXPECT_TRUE(session["spotadUrl"].is_null()) << body;
        EXPECT_TRUE(spotImage(*game).is_null()) << body;
        EXPECT_EQ(game->state()["scene"], "balance_menu");
    }
}

}  // namespace
}  // namespace promotion_test
