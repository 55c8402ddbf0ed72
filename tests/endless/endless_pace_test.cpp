// The endless run's arithmetic without physics: the goal steps and the pace, the view's
// target and its settling, and the daily challenge's dates and seeds.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/endless/daily_date.h"
#include "game/endless/endless_pace.h"

namespace {

using namespace game::endless;

TEST(EndlessPace, TheGoalRisesAStepAndThePaceQuickensDownToItsFloor) {
    struct Case {
        int held;
        float goal;
        double delayMs;
        bool blue;
    };
    const std::vector<Case> cases = {
        {0, 100, 5000, false},
        {1, 160, 4250, false},
        {3, 280, 5000 * 0.85 * 0.85 * 0.85, false},
        {4, 340, 5000 * 0.85 * 0.85 * 0.85 * 0.85, true},
        {7, 520, 5000 * 0.85 * 0.85 * 0.85 * 0.85 * 0.85 * 0.85 * 0.85, true},
        {8, 580, 1500, true},  // 1362 ms would be below the floor
        {30, 1900, 1500, true},
        {-1, 100, 5000, false},  // nothing held before the start
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(goalHeight(c.held), c.goal) << c.held;
        EXPECT_NEAR(dropDelayMs(c.held), c.delayMs, 1e-6) << c.held;
        EXPECT_EQ(blueSquaresJoin(c.held), c.blue) << c.held;
    }
    EXPECT_EQ(metresOf(100), 5);
    EXPECT_EQ(metresOf(119.9f), 5);
    EXPECT_EQ(metresOf(-40), 0);
    EXPECT_EQ(heightText(14), "14 m");
}

TEST(EndlessView, TheStacksTopStaysInTheLowerHalfAndTheViewNeverSinksBelowTheStart) {
    // A low stack: the start's view.
    EXPECT_FLOAT_EQ(cameraTargetY(412, 312), 0);
    // A stack reaching y 100 of the field: its top shows at 300.
    EXPECT_FLOAT_EQ(cameraTargetY(100, 40), 100 - kStackTopOnScreen);
    // A goal far above a stack that fell: the view rises to show it while the top stays on screen.
    const float target = cameraTargetY(-100, -600);
    EXPECT_LE(-600 - target, 480);
    EXPECT_GE(-100 - target, 0);
    EXPECT_LE(-100 - target, 440);
}

TEST(EndlessView, TheCameraEasesAndThenStandsExactlyStill) {
    float y = 0;
    int steps = 0;
    while (y != -200 && steps < 500) {
        const float next = easeCamera(y, -200);
        ASSERT_LT(next, y + 1e-6f) << "it only moves towards its target";
        y = next;
        ++steps;
    }
    EXPECT_EQ(y, -200) << "it settles exactly, so that a still view draws nothing new";
    EXPECT_LT(steps, 60) << "within a second of steps";
    EXPECT_EQ(easeCamera(-200, -200), -200);
}

TEST(DailyDate, DatesReadAndWriteAndOnlyRealDaysParse) {
    EXPECT_EQ(dateText(utcDayOf(0)), "1970-01-01");
    EXPECT_EQ(dateText(utcDayOf(1798156800)), "2026-12-25");
    EXPECT_EQ(dateText(utcDayOf(1798156800 + 86399)), "2026-12-25") << "UTC, to the last second of the day";
    EXPECT_EQ(parseDate("2028-02-29"), (CalendarDay{2028, 2, 29}));
    for (const char* bad : {"2027-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "20261225", "2026-12-32",
                            "abcd-ef-gh", ""}) {
        EXPECT_FALSE(parseDate(bad)) << bad;
    }
}

TEST(DailyDate, EachDayHasItsOwnSeedTheSameEveryTime) {
    std::set<std::uint64_t> seeds;
    for (int day = 1; day <= 31; ++day) seeds.insert(dailySeed({2026, 12, day}));
    EXPECT_EQ(seeds.size(), 31u);
    EXPECT_EQ(dailySeed({2026, 12, 25}), dailySeed(*parseDate("2026-12-25")));
}

}  // namespace
