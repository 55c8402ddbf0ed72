// The saved state through the whole game booted headless: the menu's first build reads and
// writes the files, and the files carry the game across restarts.
#include <gtest/gtest.h>

#include "flows/flow_support.h"
#include "game/kit/saved_game.h"
#include "game/storage/level_records.h"
#include "harness/headless_game.h"
#include "scratch_dir.h"
#include "unwritable_dir.h"

namespace {

namespace fs = std::filesystem;
using brimble_test::ScratchDir;
using nlohmann::json;

class SavesInTheGame : public testing::Test {
protected:
    // One run of the game until its menu has been built.
    std::unique_ptr<harness::HeadlessGame> boot() {
        harness::HeadlessGame::Options options;
        options.dataDir = data.path();
        auto game = std::make_unique<harness::HeadlessGame>(options);
        game->wait(1000);
        return game;
    }

    ScratchDir data;
};

TEST_F(SavesInTheGame, RunsAreCountedAndSettingsComeBack) {
    {
        auto game = boot();
        EXPECT_EQ(data.readJson("gameData.txt")["gamePlayed"], 1);
        EXPECT_EQ(data.readJson("gameData.txt")["tableCreate"], 0);
        EXPECT_EQ(data.readJson("levelInfo.txt"), json::parse(R"([{"level":0},{"level":0},{"level":0}])"));
        EXPECT_TRUE(game->ctx().records && game->ctx().records->isSeeded());
        ASSERT_TRUE(game::updateGameData(game->ctx(), [](json& record) {
            record["soundMute"] = 1;
            record["musicMute"] = 1;
        }));
    }
    auto game = boot();
    const json session = game->state()["session"];
    EXPECT_EQ(session["soundMute"], 1);
    EXPECT_EQ(session["musicMute"], 1);
    EXPECT_EQ(data.readJson("gameData.txt")["gamePlayed"], 2);
    EXPECT_EQ(game::LevelRecords(data / "data.db").totalScore(), 0);
}

TEST_F(SavesInTheGame, DamagedFilesDoNotStopTheGameNorLoseProgress) {
    boot();
    {
        game::LevelRecords records(data / "data.db");
        for (int level = 1; level <= 5; ++level) records.recordWinTime(level, 1, 20);
    }
    data.writeText("gameData.txt", R"({"gamePlayed":6,"musicMute":1,"soundMute":"x)");
    fs::remove(data / "levelInfo.txt");

    auto game = boot();
    EXPECT_EQ(game->state()["scene"], "balance_menu");
    EXPECT_EQ(game->state()["session"]["musicMute"], 1);
    EXPECT_EQ(data.readJson("gameData.txt")["gamePlayed"], 7);
    EXPECT_EQ(data.readText("gameData.txt.damaged"), R"({"gamePlayed":6,"musicMute":1,"soundMute":"x)");
    EXPECT_EQ(data.readJson("levelInfo.txt")[0]["level"], 5);
    EXPECT_EQ(game::unlockedLevelCount(game->ctx()), 6);
    EXPECT_EQ(game::anim::readGameData(game->ctx(), game::kLevelInfoFile), data.readJson("levelInfo.txt"));
}

// A level started straight from the command line, in a fresh directory, keeps its win.
TEST_F(SavesInTheGame, ALevelStartedByItsSceneSavesItsWin) {
    {
        harness::HeadlessGame::Options options;
        options.dataDir = data.path();
        options.scene = "balance_level1";
        harness::HeadlessGame game(options);
        game.wait(flowtest::kFadeDoneMs);
        flowtest::tapImage(game, "tap-to-continue.png");
        game.wait(100);
        flowtest::stackBoxes(game, 5);
        ASSERT_TRUE(flowtest::waitUntil(game, [&] { return flowtest::levelPhase(game) == "won"; }, 8000));
        game.wait(3000);
    }
    game::LevelRecords records(data / "data.db");
    EXPECT_EQ(records.highestWonLevel(1), 1);
    EXPECT_GT(records.bestScore(1, 1), 0);
    EXPECT_EQ(data.readJson("levelInfo.txt")[0]["level"], 1);
}

// Records that cannot be opened are told once in the run, however often the game reaches them.
TEST_F(SavesInTheGame, RecordsThatCannotBeOpenedAreToldOnce) {
    fs::create_symlink("/nonexistent/records.db", data / "data.db");
    testing::internal::CaptureStderr();
    {
        auto game = boot();
        game->tap(160, 220);  // Play
        game->wait(1000);
        ASSERT_EQ(game->state()["scene"], "balance_levelSelection");
        game->tap(60, 150);
        game->wait(1500);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string told = "cannot save the level records in " + (data / "data.db").string();
    ASSERT_NE(err.find(told), std::string::npos) << err;
    EXPECT_EQ(err.find(told), err.rfind(told)) << "told once: " << err;
}

// The harness makes the data directory it is given, so the way under a regular file is left
// to the storage tests.
const brimble_test::UnwritableDirCase kWholeGameUnwritableCases[] = {
    {"closedDirectory", brimble_test::closedDirectory},
    {"fullDisk", brimble_test::emptyDirectory, true},
};

class SavesInTheGameUnwritable : public testing::TestWithParam<brimble_test::UnwritableDirCase> {};

TEST_P(SavesInTheGameUnwritable, TheGamePlaysOnWithItsSessionValues) {
    ScratchDir scratch;
    const auto dir = GetParam().make(scratch);
    if (!dir) GTEST_SKIP() << "this process can write into a closed directory (root); the full disk covers it";
    // Everything the harness writes is made before the run, which may be on a full disk.
    harness::HeadlessGame::Options options;
    options.dataDir = *dir;
    options.tempDir = scratch / "temp";
    fs::create_directory(options.tempDir);
    options.settingsFile = harness::writeTestSettings(scratch / "links.json");
    brimble_test::runCase(GetParam(), [&] {
        harness::HeadlessGame game(options);
        game.wait(1000);
        ASSERT_EQ(game.state()["scene"], "balance_menu");
        game.tap(72, 342);   // music off
        game.tap(248, 342);  // sound off
        const json session = game.state()["session"];
        EXPECT_EQ(session["musicMute"], 1);
        EXPECT_EQ(session["soundMute"], 1);
        EXPECT_EQ(game::anim::readGameData(game.ctx(), game::kGameDataFile), std::nullopt);
        game.tap(160, 220);  // Play
        game.wait(1000);
        EXPECT_EQ(game.state()["scene"], "balance_levelSelection");
        EXPECT_EQ(game::unlockedLevelCount(game.ctx()), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Ways, SavesInTheGameUnwritable, testing::ValuesIn(kWholeGameUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
