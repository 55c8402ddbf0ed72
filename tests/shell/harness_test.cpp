// The shared harness itself: it boots the whole game the way the binary does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "harness/headless_game.h"

TEST(HeadlessGame, BootsToTheMenuAndATapOnPlayChangesScene) {
    harness::HeadlessGame game;
    game.wait(1000);
    auto state = game.state();
    EXPECT_EQ(state["scene"], "balance_menu");
    EXPECT_EQ(state["session"]["font"], "DroidSans-Bold");
    auto play = game.findObject("play.png");
    // A missing image comes back as null, so this stops before its coordinates are read and prints
    // the objects that were there.
    ASSERT_FALSE(play.is_null()) << state["objects"].dump(1);
    game.tap(play["x"].get<float>(), play["y"].get<float>());
    game.wait(1000);
    EXPECT_EQ(game.state()["scene"], "balance_levelSelection");
    auto scenes = game.trace("scene");
    // The trace holds the opening scene as well as the change, so the scene reached by the tap is
    // entry 1.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "balance_levelSelection");
    EXPECT_TRUE(std::filesystem::is_directory(game.dataDir()));
}

TEST(HeadlessGame, OpensTheSceneAskedForAndKeepsNoNetworkAddressOutside) {
    harness::HeadlessGame game(harness::HeadlessGame::Options{.seed = 3, .scene = "balance_levelSelection"});
    game.wait(500);
    EXPECT_EQ(game.state()["scene"], "balance_levelSelection");
    for (const auto& request : game.trace("http")) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and not a search within the address.
        EXPECT_EQ(request["url"].get<std::string>().rfind("http://127.0.0.1:", 0), 0u) << request.dump();
    }
}

TEST(HeadlessGame, RunsOneAfterAnotherOnTheSameDataDirectory) {
    harness::TempDir shared;
    auto data = shared.path() / "data";
    {
        // The inner block ends the first game before the second opens the same directory.
        harness::HeadlessGame first(harness::HeadlessGame::Options{.dataDir = data});
        first.wait(1000);
        EXPECT_EQ(first.state()["session"]["loadGame"], 2);
    }
    EXPECT_FALSE(std::filesystem::is_empty(data)) << "the first run saved its files";
    harness::HeadlessGame second(harness::HeadlessGame::Options{.dataDir = data});
    second.run("wait 500\ntap 160 220\nwait 1000\n");
    EXPECT_EQ(second.state()["scene"], "balance_levelSelection");
    EXPECT_EQ(second.dataDir(), data);
}

TEST(HeadlessGame, ScriptErrorsAreTestFailures) {
    harness::HeadlessGame game;
    EXPECT_NONFATAL_FAILURE(game.run("wait 10\nbogus 1\n"), "script line 2: unknown command 'bogus'");
    // Here the command is known, but it fails because no alert is open.
    EXPECT_NONFATAL_FAILURE(game.run("alert 1\n"), "script line 1: no alert is open");
}
