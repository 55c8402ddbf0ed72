/*
 * Checks the scoring rules as plain function calls, with no game or screen built. A win's height
 * and time left go through scoreWin, which gives the time used, the score and the stars. The stars
 * then decide the three-star streak, and streak, level, stars and two session values decide about
 * the rating prompt. The tests share no state, so they can run in any order.
 */
#include "game/overlays/scoring.h"

#include <gtest/gtest.h>

namespace {

using game::scoring::opensRatingPrompt;
using game::scoring::scoreWin;

// The first row goes into scoreWin, the second is what must come out. In the last case 1:00 is
// left, so 60 s remain, none is used, and the score is 500 + 30,000 = 30,500.
struct WinCase {
    int heightCount, minutesLeft, secondsLeft;
    int remaining, elapsed, score, stars;
};

TEST(Scoring, WorkedExamplesOfAWin) {
    const WinCase cases[] = {
        {7, 0, 25, 25, 35, 7 * 100 + 25 * 500, 2},
        {12, 0, 45, 45, 15, 12 * 100 + 45 * 500, 3},
        {3, 0, 5, 5, 55, 3 * 100 + 5 * 500, 1},
        {0, 0, 40, 40, 20, 40 * 500, 3},
        {5, 1, 0, 60, 0, 5 * 100 + 60 * 500, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heightCount << " at " << c.minutesLeft << ":" << c.secondsLeft);
        const auto result = scoreWin(c.heightCount, c.minutesLeft, c.secondsLeft);
        EXPECT_EQ(result.remainingSeconds, c.remaining);
        EXPECT_EQ(result.elapsedSeconds, c.elapsed);
        EXPECT_EQ(result.score, c.score);
        EXPECT_EQ(result.stars, c.stars);
    }
}

TEST(Scoring, StarsChangeAtFortyAndTwentySecondsLeft) {
    const std::pair<int, int> cases[] = {{59, 3}, {40, 3}, {39, 2}, {20, 2}, {19, 1}, {1, 1}, {0, 1}};
    for (const auto& [secondsLeft, stars] : cases) {
        EXPECT_EQ(scoreWin(0, 0, secondsLeft).stars, stars) << secondsLeft << " s left";
    }
}

TEST(Scoring, AFailedLevelEarnsOnlyItsHeight) {
    EXPECT_EQ(game::scoring::failedScore(0), 0);
    EXPECT_EQ(game::scoring::failedScore(3), 300);
}

TEST(Scoring, ThreeStarStreakGrowsOnlyWithThreeStars) {
    using game::scoring::nextThreeStarStreak;
    // No streak yet counts as 0, so a three-star win makes it 1.
    EXPECT_EQ(nextThreeStarStreak(std::nullopt, 3), 1);
    EXPECT_EQ(nextThreeStarStreak(2, 3), 3);
    EXPECT_EQ(nextThreeStarStreak(3, 3), 4);
    EXPECT_EQ(nextThreeStarStreak(2, 2), 0);
    EXPECT_EQ(nextThreeStarStreak(5, 1), 0);
}

struct RatingCase {
    const char* what;
    int streak, level, stars;
    std::optional<int> rateUsSession, internet;
    bool opens;
};

TEST(Scoring, RatingPromptRules) {
    // The streak must be exactly 3 or the level above 10, and both ways need three stars. The
    // session value must be a known 0 and the connection a known 1; a nullopt in either keeps the
    // prompt shut.
    const RatingCase cases[] = {
        {"third three-star win in a row", 3, 4, 3, 0, 1, true},
        {"second three-star win", 2, 4, 3, 0, 1, false},
        {"fourth three-star win", 4, 4, 3, 0, 1, false},
        {"three-star win above level 10", 1, 11, 3, 0, 1, true},
        {"three-star win at level 10", 1, 10, 3, 0, 1, false},
        {"two-star win above level 10", 0, 12, 2, 0, 1, false},
        {"prompt already opened in this run", 3, 12, 3, 1, 1, false},
        {"no connection", 3, 12, 3, 0, 0, false},
        {"connection not yet known", 3, 12, 3, 0, std::nullopt, false},
        {"run not prepared by the menu", 3, 12, 3, std::nullopt, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(opensRatingPrompt(c.streak, c.level, c.stars, c.rateUsSession, c.internet), c.opens) << c.what;
    }
}

}  // namespace
