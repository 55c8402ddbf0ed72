// Which session values every build of the menu sets afresh, and which only its first build
// in a run sets, so that they carry through the rest of the run.
#include <gtest/gtest.h>

#include "shell/shell_test_support.h"

namespace {

using namespace shelltest;

TEST(SessionValues, ReturningToTheMenuResetsOnlyTheValuesOfEachBuild) {
    struct Value {
        const char* name;
        int setMeanwhile;
        int afterReturn;
    };
    // Values that no real play reaches are used on purpose, so that a reset shows.
    const Value values[] = {
        // each menu build
        {"seconds", 30, 0},
        {"minutes", 0, 1},
        {"savedObjects", 4, 0},
        {"currentLevel", 6, 0},
        {"displayBanner", 0, 1},
        {"spotadFlag", 0, 1},
        // first menu build only
        {"soundMute", 1, 1},
        {"musicMute", 2, 2},
        {"gameMode", 5, 5},
        {"mainLevel", 3, 3},
        {"rateUsSession", 1, 1},
        {"continuous3LevelCompletes", 2, 2},
    };
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    tapImage(game, "play.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), "balance_levelSelection");

    game::SessionState& session = game.ctx().session;
    auto field = [&session](const std::string& name) -> int& {
        if (name == "seconds") return session.seconds;
        if (name == "minutes") return session.minutes;
        if (name == "savedObjects") return session.savedObjects;
        if (name == "currentLevel") return session.currentLevel;
        if (name == "displayBanner") return session.displayBanner;
        if (name == "spotadFlag") return session.spotadFlag;
        if (name == "soundMute") return session.soundMute;
        if (name == "musicMute") return session.musicMute;
        if (name == "gameMode") return session.gameMode.emplace();
        if (name == "mainLevel") return session.mainLevel.emplace();
        if (name == "rateUsSession") return session.rateUsSession.emplace();
        return session.continuous3LevelCompletes.emplace();
    };
    for (const auto& v : values) field(v.name) = v.setMeanwhile;

    tapImage(game, "back-btn.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), "balance_menu");

    const auto dumped = game.state()["session"];
    for (const auto& v : values) EXPECT_EQ(dumped[v.name], v.afterReturn) << v.name;
    EXPECT_EQ(dumped["buttonActive"], 0);
    EXPECT_EQ(dumped["loadGame"], 2);
}

}  // namespace
