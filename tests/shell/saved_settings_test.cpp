// The menu's once-per-run work over several runs on one data directory: the files and the
// table of the first run, the launch count, and the sound and music settings carried over.
#include <gtest/gtest.h>

#include "game/storage/level_records.h"
#include "shell/shell_test_support.h"

namespace {

using namespace shelltest;

TEST(SavedSettings, FirstRunCreatesBothFilesAndTheSeededTable) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);

    const auto data = gameData(game);
    ASSERT_TRUE(data.is_object());
    EXPECT_EQ(data["skipCond"], nlohmann::json::parse("[0,0,0,0,0,0]"));
    EXPECT_EQ(data["skipCount"], 3);
    EXPECT_EQ(data["highScore"], 0);
    EXPECT_EQ(data["gamePlayed"], 1);
    EXPECT_EQ(data["fbCount"], 0);
    EXPECT_EQ(data["tableCreate"], 0);
    EXPECT_EQ(data["musicMute"], 0);
    EXPECT_EQ(data["soundMute"], 0);
    EXPECT_FALSE(data.contains("rateUs"));
    EXPECT_EQ(readJson(game.dataDir() / "levelInfo.txt"), nlohmann::json::parse(R"([{"level":0},{"level":0},{"level":0}])"));

    game::LevelRecords records(game.dataDir() / "data.db");
    EXPECT_TRUE(records.isSeeded());
    EXPECT_EQ(records.totalScore(), 0);

    // The run's session values of the first menu build.
    const auto session = game.state()["session"];
    EXPECT_EQ(session["loadGame"], 2);
    EXPECT_EQ(session["gameMode"], 1);
    EXPECT_EQ(session["mainLevel"], 1);
    EXPECT_EQ(session["rateUsSession"], 0);
    EXPECT_EQ(session["continuous3LevelCompletes"], 0);
    EXPECT_EQ(session["backgroundMusicChannel"], 1);
    EXPECT_EQ(countSounds(game, "background.mp3"), 1);
}

TEST(SavedSettings, SecondRunCountsTheLaunchAndRestoresBothSettings) {
    harness::TempDir data;
    {
        harness::HeadlessGame first(onDataDir(data.path()));
        first.wait(kFadeDoneMs);
        tapImage(first, "menuSound.png");
        first.wait(100);
        tapImage(first, "menuMusic.png");
        first.wait(100);
        EXPECT_TRUE(shows(first, "menuSound-off.png"));
        EXPECT_TRUE(shows(first, "menuMusic-0ff.png"));
    }
    harness::HeadlessGame second(onDataDir(data.path()));
    second.wait(kFadeDoneMs);

    const auto record = gameData(second);
    EXPECT_EQ(record["gamePlayed"], 2);
    EXPECT_EQ(record["soundMute"], 1);
    EXPECT_EQ(record["musicMute"], 1);
    EXPECT_EQ(second.ctx().session.soundMute, 1);
    EXPECT_EQ(second.ctx().session.musicMute, 1);
    // Music off at the end of one run: the next starts silent, showing the off-buttons.
    EXPECT_TRUE(soundFiles(second).empty());
    EXPECT_TRUE(second.state()["session"]["backgroundMusicChannel"].is_null());
    EXPECT_TRUE(shows(second, "menuMusic-0ff.png"));
    EXPECT_FALSE(shows(second, "menuMusic.png"));
    EXPECT_TRUE(shows(second, "menuSound-off.png"));
    EXPECT_FALSE(shows(second, "menuSound.png"));

    game::LevelRecords records(data.path() / "data.db");
    EXPECT_TRUE(records.isSeeded());  // the second run seeds nothing more
}

}  // namespace
