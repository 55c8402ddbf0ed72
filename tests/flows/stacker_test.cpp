// The careful stacker (stacker.h) wins every level through the real game, headless, with a
// fixed seed: the level-complete screen shows, its sound plays and the records are kept.
// And one long road: from the menu, Play, and all fifteen levels won one after the other
// through Next, with the level selection afterwards showing every level open with stars.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flows/flow_support.h"
#include "flows/stacker.h"
#include "game/menus/level_grid.h"
#include "game/storage/level_records.h"

namespace {

using namespace flowtest;

struct LevelSeed {
    int level;
    std::uint64_t seed;  // a seed with which the bot wins the level
};

void PrintTo(const LevelSeed& c, std::ostream* out) { *out << "level " << c.level << " with seed " << c.seed; }

const std::vector<LevelSeed> kWinningSeeds = {
    {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 4}, {6, 2}, {7, 1}, {8, 3},
    {9, 3}, {10, 2}, {11, 1}, {12, 11}, {13, 3}, {14, 2}, {15, 39},
};

int storedProgress(harness::HeadlessGame& game) {
    return readJson(game.dataDir() / "levelInfo.txt").at(0).at("level").get<int>();
}

class StackerWins : public ::testing::TestWithParam<LevelSeed> {};

TEST_P(StackerWins, TheLevelIsWonAndRecorded) {
    const LevelSeed c = GetParam();
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = c.seed}};
    game.wait(kFadeDoneMs);  // the menu's first build makes the data files
    const std::string scene = game::findLevel(c.level)->sceneName();
    ASSERT_TRUE(game.engine().scenes().gotoScene(scene));
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), scene);

    stacker::Stacker bot(game);
    ASSERT_EQ(bot.playLevel(), "won") << bot.log();

    game.wait(3000);  // the score counts up and the stars come in
    EXPECT_TRUE(shows(game, c.level == game::kLevelCount ? "gameCompBack.png" : "levelCompBack.png"));
    EXPECT_EQ(countSounds(game, "Level_Complete.mp3"), 1);
    game::LevelRecords& records = *game.ctx().records;
    EXPECT_GE(records.starsOfLevel(c.level), 1);
    EXPECT_GT(records.bestScore(c.level, 1), 0);
    EXPECT_GT(records.timeOfLevel(c.level, 1), 0);
    EXPECT_EQ(storedProgress(game), c.level);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StackerWins, ::testing::ValuesIn(kWinningSeeds),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// Wins the level showing, replaying it from the level-failed screen after a loss (the
// levels of the narrow bases are not won every time); the number of tries it took.
int winWithReplays(harness::HeadlessGame& game, int level, int triesLeft) {
    for (int tries = 1; tries <= triesLeft; ++tries) {
        stacker::Stacker bot(game);
        const std::string end = bot.playLevel();
        if (end == "won") return tries;
        EXPECT_EQ(end, "lost") << "level " << level << "\n" << bot.log();
        game.wait(3000);
        tapImage(game, "replay (2).png");
        game.wait(kFadeDoneMs);
    }
    return 0;
}

TEST(StackerRoad, FromTheMenuEveryLevelIsWonThroughNextAndTheSelectionShowsThemAllWithStars) {
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = 10}};
    game.wait(kFadeDoneMs);
    tapImage(game, "play.png");
    game.wait(kFadeDoneMs);
    const auto tile = game::levelGrid::tileCentre(1);
    game.tap(tile.x, tile.y);
    game.wait(kFadeDoneMs);
    for (int level = 1; level <= game::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (currentScene(game).ends_with("Hint")) {
            tapImage(game, "helpBack.png");
            game.wait(kFadeDoneMs);
        }
        ASSERT_EQ(currentScene(game), game::findLevel(level)->sceneName());
        ASSERT_GT(winWithReplays(game, level, 12), 0);
        game.wait(3000);  // the stars are in and the exits enabled
        if (level < game::kLevelCount) {
            tapImage(game, "next.png");
            game.wait(kFadeDoneMs);
        }
    }
    EXPECT_TRUE(shows(game, "gameCompBack.png"));
    EXPECT_EQ(storedProgress(game), game::kLevelCount);

    ASSERT_TRUE(game.engine().scenes().gotoScene("balance_levelSelection"));
    game.wait(kFadeDoneMs);
    EXPECT_EQ(countShown(game, "lock-level.png"), 0);
    for (int level = 1; level <= game::kLevelCount; ++level) {
        EXPECT_FALSE(game.findText(std::to_string(level)).is_null()) << level;
        EXPECT_GE(game.ctx().records->starsOfLevel(level), 1) << level;
    }
    EXPECT_GE(countShown(game, "star-active.png"), game::kLevelCount);
}

}  // namespace

// The same bot by keys only: Tab to the gate's button and Return, the arrows to carry each
// piece (the first one the touch-down), Space to let go and to tap the sweeping block.
class StackerWinsByKeys : public ::testing::TestWithParam<LevelSeed> {};

TEST_P(StackerWinsByKeys, TheLevelIsWonWithNoPointerAtAll) {
    const LevelSeed c = GetParam();
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = c.seed}};
    game.wait(kFadeDoneMs);
    const std::string scene = game::findLevel(c.level)->sceneName();
    ASSERT_TRUE(game.engine().scenes().gotoScene(scene));
    game.wait(kFadeDoneMs);

    stacker::Stacker bot(game, stacker::Hand::keys);
    ASSERT_EQ(bot.playLevel(), "won") << bot.log();
    if (game::findLevel(c.level)->special == game::SpecialObjectKind::bomb) {
        EXPECT_NE(bot.log().find("bomb thrown"), std::string::npos) << bot.log();  // by the arrows, then Space
    }
    game.wait(3000);
    EXPECT_TRUE(shows(game, "levelCompBack.png"));
    EXPECT_GE(game.ctx().records->starsOfLevel(c.level), 1);
}

INSTANTIATE_TEST_SUITE_P(KeysOnly, StackerWinsByKeys, ::testing::Values(LevelSeed{1, 1}, LevelSeed{6, 2}, LevelSeed{14, 2}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });
