// The steady obstacle played headless: the bar of each level and its steady turn, the
// middle band where nothing lands, upright through a count-down, pause and resume, and
// gone at the end of the level.
#include <cmath>

#include "rule_fixture.h"

namespace rulestest {
namespace {

float angleOf(LevelGame& level) { return special(level)["angle"].get<float>(); }

// The count-down is driven through the flag the completion check keeps while no piece has
// a recorded top: a complete stack without building one.
void holdStackComplete(LevelGame& level, bool complete) { level.scene().setCompleteFlag(complete ? 1 : 0); }

TEST(SteadyObstacle, EachLevelsBarTurnsFifteenDegreesEveryFiftyMilliseconds) {
    struct Case {
        int level;
        float width, y;
    };
    for (const Case& c : {Case{3, 106, 184}, Case{8, 86, 185}, Case{10, 86, 158}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelGame level(c.level);
        if (c.level == 3) {
            EXPECT_TRUE(special(level).is_null()) << "no bar behind the gate";
            passGate(level);
            EXPECT_FLOAT_EQ(angleOf(level), 0) << "comes in flat";
        }
        json bar = special(level);
        ASSERT_FALSE(bar.is_null());
        EXPECT_EQ(bar["myName"], "mySteadyObject");
        EXPECT_EQ(bar["image"], "base-box.png");
        EXPECT_EQ(bar["body"], "static");
        EXPECT_FLOAT_EQ(bar["x"].get<float>(), 160);
        EXPECT_FLOAT_EQ(bar["y"].get<float>(), c.y);
        EXPECT_FLOAT_EQ(bar["width"].get<float>(), c.width);
        EXPECT_FLOAT_EQ(bar["height"].get<float>(), 10);
        EXPECT_TRUE(bar["turning"].get<bool>());

        const float start = angleOf(level);
        for (int step = 1; step <= 4; ++step) {
            level.game.wait(50);
            EXPECT_FLOAT_EQ(angleOf(level), std::fmod(start + 15 * step, 360.0f)) << step;
        }
        level.game.wait(1200 - 200);
        EXPECT_FLOAT_EQ(angleOf(level), start) << "a full turn in 1.2 s";
    }
}

TEST(SteadyObstacle, OnlyAPieceOutsideTheMiddleBandLands) {
    // Level 8: band 160 ± 34.4. The box is let go once the bar has swung past upright, so
    // it falls clear of the bar onto the base.
    struct Case {
        float x;
        bool lands;
    };
    for (const Case& c : {Case{150, false}, Case{130, false}, Case{100, true}, Case{220, true}}) {
        SCOPED_TRACE("x " + std::to_string(c.x));
        LevelGame level(8);
        ASSERT_TRUE(level.scene().reshapeWaitingPiece("6"));
        const std::string at = std::to_string(c.x) + " 263";
        level.game.run("down 160 60\nmove " + at + "\nmove " + at);
        ASSERT_TRUE(level.waitUntil([&] { return angleOf(level) == 120 || angleOf(level) == 300; }, 1500, 1000.0 / 60));
        level.game.run("up " + at);
        level.game.wait(2500);

        std::vector<json> dropped = droppedPieces(level);
        ASSERT_EQ(dropped.size(), 1u);
        const json& piece = dropped[0];
        EXPECT_NEAR(piece["x"].get<float>(), c.x, 3) << "rests where it was let go";
        EXPECT_GT(piece["y"].get<float>(), 380) << "on the base";
        EXPECT_EQ(piece["collisionFlag"], c.lands ? 1 : 0);
        EXPECT_EQ(piece["storeY"].is_null(), !c.lands);
        EXPECT_EQ(soundsPlayed(level, "Box_hit.mp3") > 0, c.lands);
        EXPECT_EQ(level.level()["heightCount"].get<int>() > 0, c.lands);
        EXPECT_EQ(level.level()["supply"], 10);
    }
}

TEST(SteadyObstacle, UprightThroughTheCountDownAndTurningOnFromThereWhenItIsCalledOff) {
    LevelGame level(8);
    holdStackComplete(level, true);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 1600, 1000.0 / 60));
    EXPECT_FLOAT_EQ(angleOf(level), 90);
    level.game.wait(1400);
    EXPECT_FLOAT_EQ(angleOf(level), 90) << "stands still between ticks";
    EXPECT_FALSE(special(level)["turning"].get<bool>());

    holdStackComplete(level, false);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "playing"; }, 1600, 1000.0 / 60));
    EXPECT_TRUE(special(level)["turning"].get<bool>());
    // It goes on from upright with what was left of its step when the count began.
    const float calledOff = angleOf(level);
    EXPECT_TRUE(calledOff == 90 || calledOff == 105) << calledOff;
    level.game.wait(100);
    const float angle = angleOf(level);
    EXPECT_TRUE(angle == 105 || angle == 120 || angle == 135) << angle;
}

TEST(SteadyObstacle, PauseStopsTheBarAndResumeTurnsItAtOnceEvenFromUpright) {
    LevelGame level(10);
    holdStackComplete(level, true);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 1600, 1000.0 / 60));
    pause(level);
    level.game.wait(2000);
    EXPECT_FLOAT_EQ(angleOf(level), 90);
    EXPECT_FALSE(special(level)["turning"].get<bool>());

    resume(level);
    level.game.wait(60);
    EXPECT_NE(angleOf(level), 90) << "turns again at once";
    // The stack is still complete, so the count-down goes on and its next tick sets the bar
    // upright again.
    holdStackComplete(level, true);
    ASSERT_TRUE(level.waitUntil([&] { return !special(level)["turning"].get<bool>(); }, 1600, 1000.0 / 60));
    EXPECT_EQ(level.phase(), "counting");
    EXPECT_FLOAT_EQ(angleOf(level), 90);
}

TEST(SteadyObstacle, NoBarIsLeftAfterAWinOrALoss) {
    for (const char* end : {"won", "lost"}) {
        SCOPED_TRACE(end);
        LevelGame level(8);
        if (std::string(end) == "lost") {
            reopenWithClock(level, 8, 2);
        } else {
            holdStackComplete(level, true);
        }
        ASSERT_TRUE(level.waitUntil([&] { return level.phase() == end; }, 7000));
        EXPECT_TRUE(special(level).is_null());
        const json objects = level.game.state()["objects"];
        for (const json& object : objects) {
            EXPECT_FALSE(object.value("image", "") == "base-box.png") << "neither base nor bar stays";
        }
    }
}

}  // namespace
}  // namespace rulestest
