// A level reached through Next with pieces carried over, then lost: Replay starts it again
// without them, the level selection keeps them for the level chosen there.
#include <gtest/gtest.h>

#include "flows/flow_support.h"
#include "game/menus/level_grid.h"

namespace {

using namespace flowtest;

// Wins level 2 quickly (three stars, nothing lost) and goes on with Next into level 3.
void winLevelTwoAndGoOn(harness::HeadlessGame& game) {
    game.wait(kFadeDoneMs);
    ASSERT_TRUE(game.engine().scenes().gotoScene("balance_level2"));
    game.wait(kFadeDoneMs);
    stackBoxes(game, 5);
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "won"; }, 8000));
    ASSERT_EQ(game.ctx().session.savedObjects, 10);
    game.wait(2750);
    tapImage(game, "next.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), "balance_level3");
    ASSERT_EQ(game.state()["level"]["supplyStart"], 20);
}

void loseTheLevel(harness::HeadlessGame& game) {
    tapImage(game, "tap-to-continue.png");  // level 3 opens behind its start gate
    game.wait(100);
    throwOffTheSide(game, 20, 300);
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "lost"; }, 2000));
    ASSERT_TRUE(shows(game, "gameover_back.png"));
}

TEST(LossFlow, ReplayDropsTheCarriedPiecesAndTheLevelSelectionKeepsThem) {
    {
        SCOPED_TRACE("Replay");
        harness::HeadlessGame game;
        winLevelTwoAndGoOn(game);
        loseTheLevel(game);
        game.ctx().session.continuous3LevelCompletes = 1;
        tapImage(game, "replay (2).png");
        game.wait(kFadeDoneMs);
        EXPECT_EQ(currentScene(game), "balance_level3");
        EXPECT_EQ(game.state()["level"]["supplyStart"], 10);
    }
    {
        SCOPED_TRACE("Levels");
        harness::HeadlessGame game;
        winLevelTwoAndGoOn(game);
        loseTheLevel(game);
        EXPECT_EQ(game.ctx().session.continuous3LevelCompletes, 0);  // the loss ended the streak
        tapImage(game, "level.png");
        game.wait(kFadeDoneMs);
        ASSERT_EQ(currentScene(game), "balance_levelSelection");
        EXPECT_EQ(game.ctx().session.savedObjects, 10);
        const auto tile = game::levelGrid::tileCentre(2);
        game.tap(tile.x, tile.y);  // won before: no hint
        game.wait(kFadeDoneMs);
        ASSERT_EQ(currentScene(game), "balance_level2");
        EXPECT_EQ(game.state()["level"]["supplyStart"], 20);
    }
}

}  // namespace
