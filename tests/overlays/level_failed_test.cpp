// The level-failed screen: the points, the best score shown but never written, the streak
// ended, and the two ways on.
#include <gtest/gtest.h>

#include "engine/base/number_format.h"
#include "overlays/results_fixture.h"

namespace {

using namespace overlaytest;

TEST(LevelFailed, ShowsThePointsAndTheBestScoreWithoutRecordingAnything) {
    struct Case {
        int heightCount, storedBest;
        bool highScoreSound;
    };
    // The fanfare needs a score above the stored best: 3 counts give 300, which beats 0 but not
    // 300, and a score of 0 beats nothing even without a record.
    const Case cases[] = {{0, 0, false}, {3, 0, true}, {3, 300, false}, {2, 9000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heightCount << " over " << c.storedBest);
        ResultsGame run(6);
        if (c.storedBest > 0) run.records().recordScoreAndStars(6, 1, c.storedBest, 1);
        // Starts at 2 so that the reset to 0 below shows.
        run.game.ctx().session.continuous3LevelCompletes = 2;
        run.fail(c.heightCount);

        const int score = 100 * c.heightCount;
        EXPECT_EQ(soundFiles(run.game).front(), "level_failed.mp3");
        EXPECT_EQ(countSounds(run.game, "EDhigh-scores.mp3"), c.highScoreSound ? 1 : 0);
        EXPECT_FALSE(run.game.findText(engine::formatNumber(score)).is_null());
        EXPECT_FALSE(run.game.findText(engine::formatNumber(std::max(score, c.storedBest))).is_null());
        // The screen may show 300 as the best, yet the record keeps its old value, which is 0 in
        // the case of 300 over none.
        EXPECT_EQ(run.records().bestScore(6, 1), c.storedBest);
        EXPECT_EQ(run.game.ctx().session.continuous3LevelCompletes, 0);
        EXPECT_TRUE(shows(run.game, "gameover_back.png"));
        // No wait comes before this: unlike the exits after a win, both buttons work at once.
        EXPECT_TRUE(run.button("replayButton")["isActive"].get<bool>());
        EXPECT_TRUE(run.button("levelsButton")["isActive"].get<bool>());
    }
}

TEST(LevelFailed, ReplayDropsTheCarriedPiecesAndLevelsKeepsThem) {
    struct Case {
        const char* button;
        const char* scene;
        int savedObjectsAfter;
    };
    // Replay starts level 6 without the three carried pieces, while the way to the level selection
    // leaves them in the session.
    const Case cases[] = {{"replayButton", "balance_level6", 0}, {"levelsButton", "balance_levelSelection", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ResultsGame run(6);
        run.game.ctx().session.savedObjects = 3;
        run.fail(1);
        const auto button = run.button(c.button);
        ASSERT_FALSE(button.is_null());
        run.game.tap(button["x"], button["y"]);
        run.game.tap(button["x"], button["y"]);  // a second release during the fade does nothing
        // The first tap settles the exit, so the second may add neither a click nor, below, a
        // scene.
        EXPECT_EQ(countSounds(run.game, "button_click.mp3"), 1);
        run.game.wait(kFadeDoneMs);
        EXPECT_EQ(sceneNames(run.game), std::vector<std::string>{c.scene});
        EXPECT_EQ(run.game.ctx().session.savedObjects, c.savedObjectsAfter);
    }
}

TEST(LevelFailed, BothButtonsClickOnTouchDown) {
    for (const char* id : {"levelsButton", "replayButton"}) {
        SCOPED_TRACE(id);
        ResultsGame run(4);
        run.fail(2);
        const auto button = run.button(id);
        ASSERT_FALSE(button.is_null());
        // Both buttons click as the finger goes down, unlike nextButton after a win, and the touch
        // tried here leads to no scene change.
        EXPECT_EQ(clicksOnTouchDown(run.game, button["x"], button["y"]), 1);
        EXPECT_TRUE(sceneNames(run.game).empty());
    }
}

}  // namespace
