// Setting a level's line to a height: it lands on the nearest allowed whole unit, within
// the field and at least 30 from the other line; a landing where it already is changes
// nothing, and a change drops the proof won on the level as it was.
#include <gtest/gtest.h>

#include "game/levels/level_edits.h"

namespace {

using game::LevelLine;

struct LineCase {
    const char* what;
    LevelLine line;
    float askedY;
    bool changes;
    float targetLine, bottomLine;
};

// A new level: target line 150, bottom line 400.
const LineCase kCases[] = {
    {"target within its bounds", LevelLine::target, 200, true, 200, 400},
    {"bottom within its bounds", LevelLine::bottom, 300, true, 150, 300},
    {"to the nearest whole unit", LevelLine::target, 212.6f, true, 213, 400},
    {"target above the field's top limit", LevelLine::target, -50, true, 40, 400},
    {"target past the bottom line", LevelLine::target, 600, true, 370, 400},
    {"bottom below the field's bottom limit", LevelLine::bottom, 479, true, 150, 440},
    {"bottom above the target line", LevelLine::bottom, 0, true, 150, 180},
    {"where it is already", LevelLine::target, 150.3f, false, 150, 400},
    {"bottom where it is already", LevelLine::bottom, 399.6f, false, 150, 400},
};

TEST(LevelLineEdits, ALineLandsOnTheNearestAllowedHeight) {
    for (const LineCase& c : kCases) {
        game::PackLevel level = game::newEditedLevel(1);
        level.proof = game::LevelProof{7, "wait 100\n"};
        EXPECT_EQ(game::setLineY(level, c.line, c.askedY), c.changes) << c.what;
        EXPECT_EQ(level.row.targetLineY(), c.targetLine) << c.what;
        EXPECT_EQ(level.row.bottomLineY(), c.bottomLine) << c.what;
        EXPECT_EQ(level.proof.has_value(), !c.changes) << c.what;
        EXPECT_TRUE(game::levelPassesChecks(level)) << c.what;
    }
}

TEST(LevelLineEdits, BoundsFollowTheOtherLine) {
    game::PackLevel level = game::newEditedLevel(1);
    ASSERT_TRUE(game::setLineY(level, LevelLine::bottom, 250));
    EXPECT_EQ(game::lineBounds(level.row, LevelLine::target).top, 40);
    EXPECT_EQ(game::lineBounds(level.row, LevelLine::target).bottom, 220);
    EXPECT_EQ(game::lineBounds(level.row, LevelLine::bottom).top, 180);
    EXPECT_EQ(game::lineBounds(level.row, LevelLine::bottom).bottom, 440);
}

TEST(LevelLineEdits, LinesThatBreakTheChecksAreMendedOnlyByAnEditThatMendsThem) {
    game::PackLevel level = game::newEditedLevel(1);
    level.row.targetLineOffset = 420;  // below the bottom line and the target's own limit
    EXPECT_FALSE(game::setLineY(level, LevelLine::bottom, 300));  // no bottom line sets it right
    EXPECT_EQ(level.row.targetLineY(), 420);
    EXPECT_EQ(level.row.bottomLineY(), 400);
    EXPECT_TRUE(game::setLineY(level, LevelLine::target, 100));
    EXPECT_TRUE(game::levelPassesChecks(level));
}

}  // namespace
