// Start-up: the connectivity check, the spot feed asked for only after a check that found
// the network, the advert client, then the first scene with the fade.
#include <gtest/gtest.h>

#include <httplib.h>


#include "game/kit/sound.h"
#include "harness/loopback_server.h"
#include "shell/shell_test_support.h"

namespace {

using namespace shelltest;

// A loopback web server that answers every GET with a small page.
void answerEveryGet(httplib::Server& server) {
    server.Get(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
}

std::vector<std::string> effectOrder(harness::HeadlessGame& game) {
    std::vector<std::string> order;
    for (const auto& e : game.trace()) {
        const std::string event = e["event"];
        if (event == "http") order.push_back("http " + e["url"].get<std::string>());
        if (event == "ad") order.push_back("ad");
        if (event == "scene") order.push_back("scene " + e["name"].get<std::string>());
    }
    return order;
}

TEST(StartUp, WithoutANetworkNoSpotFeedIsAskedFor) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    const auto& links = game.ctx().links;
    const std::vector<std::string> expected{"http " + links.connectivityProbeUrl, "ad", "scene balance_menu"};
    EXPECT_EQ(effectOrder(game), expected);
    const auto session = game.state()["session"];
    EXPECT_EQ(session["internet"], 0);
    EXPECT_EQ(session["font"], "DroidSans-Bold");
    EXPECT_EQ(session["adgenerated"], 0);
    EXPECT_EQ(session["spotadFlag"], 1);
    EXPECT_EQ(session["displayBanner"], 1);
}

TEST(StartUp, AReachableNetworkAsksForTheSpotFeedBeforeTheAdvertClientStarts) {
    harness::LoopbackServer site{answerEveryGet};
    harness::TempDir dir;
    harness::HeadlessGame::Options options;
    options.settingsFile = harness::writeTestSettings(dir.path() / "links.json", site.url(""));
    harness::HeadlessGame game(options);
    game.wait(kFadeDoneMs);

    const auto& links = game.ctx().links;
    const auto order = effectOrder(game);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], "http " + links.connectivityProbeUrl);
    EXPECT_EQ(order[1], "http " + links.spotAdFeedUrl);
    EXPECT_EQ(order[2], "ad");
    EXPECT_EQ(game.ctx().session.internet, 1);
    EXPECT_EQ(currentScene(game), "balance_menu");
}

TEST(StartUp, SceneOptionOpensThatSceneInsteadOfTheMenu) {
    harness::HeadlessGame::Options options;
    options.scene = "balance_levelSelection";
    harness::HeadlessGame game(options);
    game.wait(kFadeDoneMs);
    EXPECT_EQ(sceneNames(game), std::vector<std::string>{"balance_levelSelection"});
    // Without the menu no saved file is written, yet the sounds can be loaded on demand.
    EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "gameData.txt"));
    game::ensureSoundsLoaded(game.ctx());
    EXPECT_NE(game.ctx().session.sounds.starSound, engine::kNoSound);
    EXPECT_EQ(game.engine().audio().fileOf(game.ctx().session.sounds.timerSound), "tic_tic_time_alert.mp3");
}

}  // namespace
