// The level-complete screen: score and best score, the records, the timed stars, the
// exit buttons, the interstitials, the rating rules and the share row's total.
#include <gtest/gtest.h>

#include "engine/base/number_format.h"
#include "overlays/results_fixture.h"

namespace {

using namespace overlaytest;

// One win and what its screen must show. The expected score is 100 a height count plus 500 a
// second left: 7 and 25 s give 700 + 12,500 = 13,200. A storedBest of 0 means the level has no
// record yet.
struct ScreenCase {
    int heightCount, minutesLeft, secondsLeft, storedBest;
    int score, stars;
    bool highScoreSound;
};

TEST(LevelComplete, ScoresStarsAndTheBestScoreAsShownAndRecorded) {
    const ScreenCase cases[] = {
        {7, 0, 25, 0, 13200, 2, true},
        {12, 0, 45, 0, 23700, 3, true},
        {3, 0, 5, 90000, 2800, 1, false},
        {0, 0, 40, 20000, 20000, 3, false},  // equal to the best: no fanfare
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score);
        ResultsGame run(4);
        // With no record put in first, the win itself has to become the best score, as in the
        // first two cases.
        if (c.storedBest > 0) {
            run.records().recordScoreAndStars(4, 1, c.storedBest, 3);
            run.records().recordScoreAndStars(4, 1, c.storedBest, 3);
        }
        const auto result = run.complete(c.heightCount, c.minutesLeft, c.secondsLeft);
        EXPECT_EQ(result[0], c.score);
        EXPECT_EQ(result[1], c.stars);

        const auto sounds = soundFiles(run.game);
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds[0], "Level_Complete.mp3");
        // The fanfare needs a score strictly above the stored best: 13,200 over none plays it,
        // 2,800 under 90,000 does not.
        EXPECT_EQ(countSounds(run.game, "EDhigh-scores.mp3"), c.highScoreSound ? 1 : 0);

        // A worse score leaves the stored best on the screen and in the records: 2,800 against
        // 90,000 keeps 90,000.
        const int best = std::max(c.score, c.storedBest);
        EXPECT_FALSE(run.game.findText(engine::formatNumber(c.score)).is_null());
        EXPECT_FALSE(run.game.findText(engine::formatNumber(best)).is_null());
        EXPECT_EQ(run.records().bestScore(4, 1), best);
        // What is recorded is the time used of the one-minute clock, not the time left: 25 s left
        // are stored as 35.
        EXPECT_EQ(run.records().timeOfLevel(4, 1), 60 - (60 * c.minutesLeft + c.secondsLeft));
    }
}

TEST(LevelComplete, TheScreenRevealsAndRecordsTheStarsOfTheSecondsLeft) {
    // Both limits are tried from either side: 40 s still earn three stars and 39 two, 20 s two and
    // 19 one. Even 0 s left earn one.
    const std::pair<int, int> cases[] = {{40, 3}, {39, 2}, {20, 2}, {19, 1}, {0, 1}};
    for (const auto& [secondsLeft, stars] : cases) {
        SCOPED_TRACE(testing::Message() << secondsLeft << " s left");
        ResultsGame run(5);
        EXPECT_EQ(run.complete(2, 0, secondsLeft)[1], stars);
        run.game.wait(3000);  // every reveal is due by now
        EXPECT_EQ(countShown(run.game, "star-active.png"), stars);
        EXPECT_EQ(countSounds(run.game, "star_sound.mp3"), stars);
        EXPECT_EQ(run.records().starsOfLevel(5), stars);
        EXPECT_TRUE(run.button("menuButton")["isActive"].get<bool>());
    }
}

TEST(LevelComplete, AWorseReplayKeepsTheBestAndTheStars) {
    ResultsGame run(2);
    run.complete(10, 0, 50);  // 3 stars, 26000
    // A fresh scene in the same game, so the records of the first win stay in place for the
    // replay.
    run.stageLevel(2);
    run.complete(2, 0, 10);   // 1 star, 5200
    EXPECT_EQ(run.records().bestScore(2, 1), 26000);
    EXPECT_EQ(run.records().starsOfLevel(2), 3);
    // Unlike score and stars, the time is the latest one: the replay's 60 - 10 = 50 s replace the
    // 10 s of the better win.
    EXPECT_EQ(run.records().timeOfLevel(2, 1), 50);
}

TEST(LevelComplete, StarsAppearOneByOneAndTheExitsWorkFromTheLastOn) {
    ResultsGame run(3);
    // Taken before the screen is built, so that the reveal times below count from its start.
    const double start = run.game.engine().nowMs();
    run.complete(5, 0, 45);  // 3 stars
    EXPECT_EQ(countShown(run.game, "star-deactive.png"), 3);
    const auto menu = run.button("menuButton");
    ASSERT_FALSE(menu.is_null());
    EXPECT_FALSE(menu["isActive"].get<bool>());
    EXPECT_FLOAT_EQ(menu["alpha"].get<float>(), 0.5f);

    // Due at 900, 1800 and 2700 ms.
    const std::pair<double, int> reveals[] = {{870, 0}, {930, 1}, {1770, 1}, {1830, 2}, {2670, 2}, {2730, 3}};
    // Looks 30 ms before and after each due time, so a star that comes early is caught as well as
    // a late one.
    for (const auto& [atMs, starsShown] : reveals) {
        // wait() takes a span, not a moment, so the time already gone is subtracted.
        run.game.wait(start + atMs - run.game.engine().nowMs());
        EXPECT_EQ(countShown(run.game, "star-active.png"), starsShown) << run.game.engine().nowMs();
        EXPECT_EQ(countSounds(run.game, "star_sound.mp3"), starsShown);
        if (starsShown < 3) {
            // Menu before the last star: the click, nothing else.
            run.tapButton("menuButton");
            EXPECT_TRUE(sceneNames(run.game).empty());
        }
    }
    EXPECT_TRUE(run.button("menuButton")["isActive"].get<bool>());
    EXPECT_TRUE(run.button("replayButton")["isActive"].get<bool>());
    EXPECT_TRUE(run.button("nextButton")["isActive"].get<bool>());
    EXPECT_FLOAT_EQ(run.button("nextButton")["alpha"].get<float>(), 1.0f);
    // The share row works throughout.
    EXPECT_TRUE(run.button("mailButton")["isActive"].get<bool>());
}

TEST(LevelComplete, MenuAndReplayClickOnTouchDownTheOthersOnRelease) {
    // clicksOnDown is 1 where the click sounds as the finger goes down, 0 where it waits for the
    // release.
    struct Case {
        int level;
        const char* button;
        int clicksOnDown;
    };
    const Case cases[] = {
        {3, "menuButton", 1},      {3, "replayButton", 1},   {3, "nextButton", 0},
        {3, "mailButton", 0},      {3, "facebookButton", 0}, {3, "twitterButton", 0},
        {15, "menuButton", 1},     {15, "moreAppsButton", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " " << c.button);
        ResultsGame run(c.level);
        run.complete(5, 0, 45);
        run.game.wait(3000);  // every exit is active by now
        const auto button = run.button(c.button);
        ASSERT_FALSE(button.is_null());
        EXPECT_EQ(clicksOnTouchDown(run.game, button["x"], button["y"]), c.clicksOnDown);
        EXPECT_TRUE(sceneNames(run.game).empty());
    }
}

TEST(LevelComplete, EachExitLeadsWhereItShouldWithOrWithoutTheCarriedPieces) {
    struct Case {
        const char* button;
        const char* scene;
        int savedObjectsAfter;
    };
    // Only the way to the next level takes the four pieces along; a replay or the menu sets them
    // back to 0.
    const Case cases[] = {
        {"nextButton", "balance_level5", 4},
        {"replayButton", "balance_level4", 0},
        {"menuButton", "balance_menu", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ResultsGame run(4);
        run.game.ctx().session.savedObjects = 4;  // what the won level left
        run.complete(1, 0, 10);                   // one star, revealed at 900 ms
        // Just past the only star, whose reveal also turns the exits on.
        run.game.wait(950);
        const auto exit = run.button(c.button);
        ASSERT_FALSE(exit.is_null());
        run.game.tap(exit["x"], exit["y"]);
        run.game.tap(exit["x"], exit["y"]);  // a second release during the fade does nothing
        run.game.wait(kFadeDoneMs);
        // The whole list is compared, so a second scene change from the second tap would fail
        // here.
        EXPECT_EQ(sceneNames(run.game), std::vector<std::string>{c.scene});
        EXPECT_EQ(run.game.ctx().session.savedObjects, c.savedObjectsAfter);
        // Made a std::string because == on two char pointers would compare addresses, not the
        // text.
        if (std::string(c.scene) == "balance_level5") {
            EXPECT_EQ(run.game.state()["level"]["supplyStart"], 14);
        }
    }
}

TEST(LevelComplete, TheLastLevelOffersOnlyTheMenuAndMoreApps) {
    ResultsGame run(15);
    run.complete(20, 0, 30);
    EXPECT_TRUE(shows(run.game, "gameCompBack.png"));
    EXPECT_TRUE(run.button("replayButton").is_null());
    EXPECT_TRUE(run.button("nextButton").is_null());
    ASSERT_FALSE(run.button("moreAppsButton").is_null());
    run.game.wait(1900);  // two stars
    run.tapButton("moreAppsButton");
    EXPECT_EQ(run.game.trace("alert").size(), 1u);  // no connection in tests
    run.game.run("alert 1\n");
    run.tapButton("menuButton");
    run.game.wait(kFadeDoneMs);
    // The list holds the menu alone, so the tap on moreAppsButton changed no scene.
    EXPECT_EQ(sceneNames(run.game), std::vector<std::string>{"balance_menu"});
}

TEST(LevelComplete, InterstitialsFollowOnlyLevelsSevenAndFourteen) {
    const std::pair<int, const char*> cases[] = {
        {7, "Brimble_Level_Complete_Odd"}, {14, "Brimble_Level_Complete_Even"}, {6, nullptr}, {15, nullptr}};
    for (const auto& [level, location] : cases) {
        ResultsGame run(level);
        run.complete(3, 0, 30);
        std::vector<std::string> shown;
        for (const auto& ad : run.game.trace("ad")) {
            // Only entries that name a location are compared; reading a missing key through a
            // const object is not allowed.
            if (ad.contains("location")) shown.push_back(ad["location"]);
        }
        // A null location stands for no interstitial at all, so the list must then be empty.
        EXPECT_EQ(shown, location ? std::vector<std::string>{location} : std::vector<std::string>{}) << level;
    }
}

TEST(LevelComplete, RatingPromptAfterTheThirdThreeStarWinInARowOnlyOncePerRun) {
    // One win or loss in a run that goes through all the steps, so each expected value builds on
    // the steps before. For a loss secondsLeft is not used.
    struct Step {
        int level;
        int secondsLeft;  // 45: three stars, 30: two
        bool lost;
        int streakAfter;
        int rateUsSessionAfter;
    };
    // The levels stay below 10, so that only the streak can open the prompt.
    const Step steps[] = {
        {2, 45, false, 1, 0}, {3, 45, false, 2, 0}, {4, 30, false, 0, 0},  // a two-star win breaks it
        {4, 45, false, 1, 0}, {5, 0, true, 0, 0},                          // so does a loss
        {5, 45, false, 1, 0}, {6, 45, false, 2, 0}, {7, 45, false, 3, 1},  // the prompt opens
        {8, 45, false, 4, 1},                                              // never twice
    };
    ResultsGame run(1);
    // Without a known connection the prompt would not open.
    run.game.ctx().session.internet = 1;
    std::vector<int> promptedAt;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "level " << s.level);
        run.stageLevel(s.level);
        if (s.lost) {
            run.fail(2);
        } else {
            run.complete(4, 0, s.secondsLeft);
        }
        EXPECT_EQ(run.game.ctx().session.continuous3LevelCompletes, s.streakAfter);
        EXPECT_EQ(run.game.ctx().session.rateUsSession, s.rateUsSessionAfter);
        // An open prompt is closed before the next step, so that it is counted for one level only.
        if (shows(run.game, "title.png")) {
            promptedAt.push_back(s.level);
            tapImage(run.game, "no.png");
            run.game.wait(50);
        }
    }
    EXPECT_EQ(promptedAt, std::vector<int>{7});
}

TEST(LevelComplete, AThreeStarWinAboveLevelTenAsksAtOnceWithAConnection) {
    // The one win makes a streak of 1, so the level alone has to open the prompt. An unknown
    // connection, nullopt, counts like none.
    const std::pair<std::optional<int>, int> cases[] = {{1, 1}, {0, 0}, {std::nullopt, 0}};
    for (const auto& [internet, rateUsSession] : cases) {
        ResultsGame run(11);
        run.game.ctx().session.internet = internet;
        run.complete(4, 0, 45);
        EXPECT_EQ(run.game.ctx().session.rateUsSession, rateUsSession);
        EXPECT_EQ(shows(run.game, "title.png"), rateUsSession == 1);
    }
}

TEST(LevelComplete, TheMailedTotalAlreadyCountsTheBestJustRecorded) {
    ResultsGame run(1);
    // Level 2 brings 1,000,000 and the win on level 1 adds 40 * 500 = 20,000, so the mail can name
    // 1,020,000 only if the win was recorded before the total was taken.
    run.records().recordWinTime(2, 1, 20);
    run.records().recordScoreAndStars(2, 1, 1000000, 3);
    run.game.ctx().session.internet = 1;
    run.complete(0, 0, 40);  // 20,000
    run.tapButton("mailButton");
    const auto mail = run.game.trace("mail");
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_NE(mail[0]["body"].get<std::string>().find("I just scored 1,020,000 Points"), std::string::npos);
}

}  // namespace
