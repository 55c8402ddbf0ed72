// The level selection: locks and stars from the saved state, the locked-tile alert, the
// hint rule and Back.
#include <gtest/gtest.h>

#include "game/menus/level_grid.h"
#include "game/kit/saved_game.h"
#include "game/storage/level_records.h"
#include "shell/shell_test_support.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"

namespace {

using namespace shelltest;

// Drives the level selection inside the test process, starting from a menu whose fade has ended.
// Tests that need progress call recordWin() first and openSelection() after it, so the grid is
// built from the records already in place; tapTile() then acts on it. The trace is emptied on
// arrival, so scenes, sounds and alerts read later come from the test's own taps.
class LevelSelection : public testing::Test {
protected:
    harness::HeadlessGame game;

    void SetUp() override { game.wait(kFadeDoneMs); }  // the menu's first build makes the files

    void openSelection() {
        tapImage(game, "play.png");
        game.wait(kFadeDoneMs);
        // A fatal failure in a helper returns only from the helper; the test that called it
        // carries on.
        ASSERT_EQ(currentScene(game), "balance_levelSelection");
        game.engine().trace().clear();
    }

    // Records a win of `level` with `stars` as the results screen and the level do.
    void recordWin(int level, int stars) {
        auto& records = *game.ctx().records;
        records.recordWinTime(level, 1, 30);
        records.recordScoreAndStars(level, 1, 15000, stars);
        // recordLevelProgress() is given only the context, so the level just won has to be set in
        // the session before the call.
        game.ctx().session.currentLevel = level;
        game::recordLevelProgress(game.ctx());
    }

    // The position comes from the game's own grid layout, so the taps follow the tiles if the
    // layout moves.
    void tapTile(int level) {
        const auto at = game::levelGrid::tileCentre(level);
        game.tap(at.x, at.y);
        game.wait(kFadeDoneMs);
    }
};

TEST_F(LevelSelection, FirstRunOpensOnlyLevelOneWithThreeGreyStars) {
    openSelection();
    EXPECT_EQ(countShown(game, "1-level.png"), 15);
    EXPECT_EQ(countShown(game, "lock-level.png"), 14);
    // Only the open level shows stars, so three grey ones stand for level 1 alone.
    EXPECT_EQ(countShown(game, "star-deactive.png"), 3);
    EXPECT_EQ(countShown(game, "star-active.png"), 0);
    EXPECT_FALSE(game.findText("1").is_null());
    EXPECT_TRUE(game.findText("2").is_null());
}

TEST_F(LevelSelection, ALockedTileOnlyShowsTheNote) {
    openSelection();
    tapTile(2);
    const auto alerts = game.trace("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["title"], "Note:");
    EXPECT_EQ(alerts[0]["message"], "This Level Is Locked, Until Previous Levels Are Completed.");
    EXPECT_EQ(alerts[0]["buttons"], nlohmann::json::array({"OK"}));
    EXPECT_EQ(soundFiles(game), std::vector<std::string>{"button_click.mp3"});
    EXPECT_EQ(currentScene(game), "balance_levelSelection");
}

TEST_F(LevelSelection, AWinShowsItsStarsOpensTheNextLevelAndSkipsTheHint) {
    recordWin(1, 2);
    openSelection();
    // Levels 1 and 2 are open now, which leaves 15 - 2 = 13 locks.
    EXPECT_EQ(countShown(game, "lock-level.png"), 13);
    EXPECT_EQ(countShown(game, "star-active.png"), 2);
    // Level 1 has 3 - 2 = 1 grey star left, and the newly opened level 2 adds its three.
    EXPECT_EQ(countShown(game, "star-deactive.png"), 1 + 3);
    // Level 1's gold stars sit under its tile, left to right.
    const auto firstGold = game.findObject("star-active.png");
    EXPECT_FLOAT_EQ(firstGold["x"].get<float>(), game::levelGrid::starCentre(1, 0).x);
    EXPECT_FLOAT_EQ(firstGold["y"].get<float>(), game::levelGrid::starCentre(1, 0).y);

    tapTile(1);
    // Level 1 is already won, so its tile goes straight to the level and not to level1Hint.
    EXPECT_EQ(sceneNames(game), std::vector<std::string>{"balance_level1"});
}

TEST_F(LevelSelection, ATileOpensItsHintUntilTheLevelHasBeenWon) {
    struct Case {
        int progress;  // the highest level won
        int level;
        const char* scene;
    };
    // Levels 3 and 13 open directly though not yet won, so not every level has a hint. One game
    // serves all cases and wins are never taken back, so progress must not fall from one row to
    // the next.
    const Case cases[] = {
        {0, 1, "level1Hint"}, {1, 2, "level2Hint"}, {2, 3, "balance_level3"}, {4, 5, "level5Hint"},
        {11, 12, "level12Hint"}, {12, 13, "balance_level13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        for (int won = 1; won <= c.progress; ++won) recordWin(won, 3);
        // Clears the mark a leaving button sets in the session, because the jump back to the menu
        // below does not go through a button.
        game.ctx().session.buttonActive = 0;
        // The first case starts in the menu already and needs no change of scene.
        if (currentScene(game) != "balance_menu") {
            game.engine().scenes().gotoScene("balance_menu");
            game.wait(kFadeDoneMs);
        }
        openSelection();
        tapTile(c.level);
        EXPECT_EQ(sceneNames(game), std::vector<std::string>{c.scene});
    }
}

TEST_F(LevelSelection, AllFifteenAreOpenOnceTheLastLevelIsWon) {
    // Levels 1 to 14 have no win recorded, yet all tiles open: the locks follow the highest level
    // won, not a record for each level.
    recordWin(15, 1);
    openSelection();
    EXPECT_EQ(countShown(game, "lock-level.png"), 0);
    EXPECT_FALSE(game.findText("15").is_null());
}

TEST_F(LevelSelection, BackReturnsToTheMenuOnce) {
    openSelection();
    tapImage(game, "back-btn.png");
    // This second release falls in the fade started by the first and must add neither a scene nor
    // a click.
    tapImage(game, "back-btn.png");
    game.wait(kFadeDoneMs);
    EXPECT_EQ(sceneNames(game), std::vector<std::string>{"balance_menu"});
    EXPECT_EQ(countSounds(game, "button_click.mp3"), 1);
}

TEST_F(LevelSelection, BackReleasedWhileTheGridFadesInStillWorksAfterwards) {
    // openSelection() is not used here because it waits until the fade is over.
    tapImage(game, "play.png");
    game.wait(200);  // the grid shows, the fade still runs
    ASSERT_TRUE(game.engine().scenes().isFading());
    tapImage(game, "back-btn.png");
    game.wait(kFadeDoneMs);
    // The release during the fade did not change the scene. The next tap shows that it did not
    // leave the button blocked either.
    ASSERT_EQ(currentScene(game), "balance_levelSelection");

    tapImage(game, "back-btn.png");
    game.wait(kFadeDoneMs);
    EXPECT_EQ(currentScene(game), "balance_menu");
}

}  // namespace
