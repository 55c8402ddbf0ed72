// The whole road of a player: menu, level selection, the hint, level 1 won with two
// stars, Next into level 2 with the pieces carried over, back to the selection.
#include <gtest/gtest.h>

#include "flows/flow_support.h"
#include "game/menus/level_grid.h"
#include "game/storage/level_records.h"
#include "engine/base/trace.h"

namespace {

using namespace flowtest;

void tapTile(harness::HeadlessGame& game, int level) {
    const auto at = game::levelGrid::tileCentre(level);
    game.tap(at.x, at.y);
    game.wait(kFadeDoneMs);
}

TEST(ProgressFlow, LevelOneWonWithTwoStarsCarriesItsLeftoverIntoLevelTwoAndShowsOnTheGrid) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    tapImage(game, "play.png");
    game.wait(kFadeDoneMs);
    tapTile(game, 1);
    ASSERT_EQ(currentScene(game), "level1Hint");
    tapImage(game, "helpBack.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), "balance_level1");
    tapImage(game, "tap-to-continue.png");
    game.wait(100);
    ASSERT_EQ(levelPhase(game), "playing");

    // A slow start: three pieces lost over the edge leave seven, and the clock runs on.
    throwOffTheSide(game, 3, 4500);
    stackBoxes(game, 5);
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "won"; }, 8000));
    const int leftover = game.ctx().session.savedObjects;
    EXPECT_EQ(leftover, 7);
    EXPECT_EQ(game.ctx().records->starsOfLevel(1), 2);

    game.wait(1850);  // the second star enables the exits
    tapImage(game, "next.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), "balance_level2");  // no hint after Next
    EXPECT_EQ(game.state()["level"]["supplyStart"], 10 + leftover);

    game.tap(300, 16);
    game.wait(1100);
    tapImage(game, "quit.png");
    game.wait(kFadeDoneMs);
    tapImage(game, "play.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), "balance_levelSelection");
    EXPECT_EQ(countShown(game, "star-active.png"), 2);
    EXPECT_EQ(countShown(game, "lock-level.png"), 13);
    EXPECT_FALSE(game.findText("2").is_null());  // level 2 is open, level 3 still locked
    EXPECT_TRUE(game.findText("3").is_null());
    const auto firstGold = game.findObject("star-active.png");
    EXPECT_FLOAT_EQ(firstGold["x"].get<float>(), game::levelGrid::starCentre(1, 0).x);

    // Level 1 has been won: its tile now skips the hint. Level 2 was only played: its hint shows.
    game.engine().trace().clear();
    tapTile(game, 2);
    EXPECT_EQ(sceneNames(game), std::vector<std::string>{"level2Hint"});
}

}  // namespace
