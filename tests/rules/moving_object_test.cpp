// The moving block played headless: its two legs, the tap that drops it only once the stack
// reaches the bottom line, landing on it, dimming through a count-down, pause and resume,
// falling off, and a fresh block in the next play.
#include <cmath>

#include "rule_fixture.h"

namespace rulestest {
namespace {

constexpr double kStep = 1000.0 / 60;

float blockX(LevelGame& level) { return special(level)["x"].get<float>(); }

// Upright boxes dropped in the middle of the base pass under the block, which sweeps higher.
void stackBoxes(LevelGame& level, int count) {
    const float bottomLine = level.scene().bottomLineY();
    for (int i = 0; i < count; ++i) {
        level.dropAt("5", 160, bottomLine - 26.5f);
        level.game.wait(1500);
    }
}

void tapBlock(LevelGame& level) {
    json block = special(level);
    level.game.tap(block["x"].get<float>(), block["y"].get<float>());
}

TEST(MovingObject, SweepsInLegsOfEightHundredMillisecondsAtAFixedHeight) {
    struct Case {
        int level;
        float y;
    };
    for (const Case& c : {Case{5, 181}, Case{6, 223}, Case{13, 195}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelGame level(c.level);
        if (game::findLevel(c.level)->gate) {
            EXPECT_TRUE(special(level).is_null()) << "no block behind the gate";
            passGate(level);
            // The first leg, from the centre, covers half the distance in the same time.
            EXPECT_NEAR(blockX(level), 160, 3);
            level.game.wait(400);
            EXPECT_NEAR(blockX(level), 110, 3);
        }
        json block = special(level);
        EXPECT_EQ(block["myName"], "myMovingObject");
        EXPECT_EQ(block["image"], "2.png");
        EXPECT_EQ(block["body"], "static");
        EXPECT_TRUE(block["touchable"].get<bool>());

        ASSERT_TRUE(level.waitUntil([&] { return blockX(level) <= 60.01f; }, 1700, kStep));
        level.game.wait(400);
        EXPECT_NEAR(blockX(level), 160, 5);
        level.game.wait(400);
        EXPECT_NEAR(blockX(level), 260, 5);
        level.game.wait(800);
        EXPECT_NEAR(blockX(level), 60, 5);
        EXPECT_FLOAT_EQ(special(level)["y"].get<float>(), c.y);
    }
}

TEST(MovingObject, ATapDropsTheBlockOnlyOnceTheStackReachesTheBottomLine) {
    LevelGame level(6);
    stackBoxes(level, 2);
    ASSERT_EQ(droppedPieces(level).size(), 2u);
    tapBlock(level);
    level.game.wait(100);
    json block = special(level);
    EXPECT_EQ(block["body"], "static") << "the stack's top is still below the bottom line";
    EXPECT_TRUE(block["sweeping"].get<bool>());
    EXPECT_TRUE(block["collisionFlag"].is_null());

    stackBoxes(level, 1);
    // Wait for the block above the stack, so that it falls onto it.
    ASSERT_TRUE(level.waitUntil([&] { return std::abs(blockX(level) - 160) < 8; }, 1700, kStep));
    tapBlock(level);
    block = special(level);
    EXPECT_EQ(block["body"], "dynamic");
    EXPECT_FALSE(block["sweeping"].get<bool>());
    EXPECT_EQ(block["collisionFlag"], 1);
    EXPECT_FALSE(block["movingObjectFlag"].is_null());

    // Within a second (at the watcher's next tick) it stops answering touches.
    level.game.wait(1000);
    block = special(level);
    EXPECT_EQ(block["movingObjectFlag"], 1);
    EXPECT_FALSE(block["touchable"].get<bool>());
    EXPECT_GT(block["y"].get<float>(), 223) << "it fell onto the stack";

    // A piece dropped onto the block lands as on a landed piece.
    const int hits = soundsPlayed(level, "Box_hit.mp3");
    const float blockTop = block["y"].get<float>() - 19.5f;
    level.dropAt("6", block["x"].get<float>(), blockTop - 40);
    level.game.wait(1200);
    std::vector<json> dropped = droppedPieces(level);
    ASSERT_EQ(dropped.size(), 4u);
    EXPECT_EQ(dropped.back()["collisionFlag"], 1);
    EXPECT_LT(dropped.back()["y"].get<float>(), blockTop);
    EXPECT_EQ(soundsPlayed(level, "Box_hit.mp3"), hits + 1);
    EXPECT_EQ(level.level()["supply"], 10);
}

TEST(MovingObject, AfterPauseTheSweepGoesOnFromWhereTheBlockStands) {
    LevelGame level(6);
    level.game.wait(1000);
    pause(level);
    const float pausedAt = blockX(level);
    level.game.wait(2000);
    EXPECT_FLOAT_EQ(blockX(level), pausedAt);
    EXPECT_FALSE(special(level)["sweeping"].get<bool>());

    resume(level);
    EXPECT_TRUE(special(level)["sweeping"].get<bool>());
    const float resumedAt = blockX(level);
    EXPECT_NEAR(resumedAt, pausedAt, 5);
    level.game.wait(100);
    const float moved = blockX(level) - resumedAt;
    EXPECT_NE(moved, 0);
    EXPECT_LT(std::abs(moved), 30);
    ASSERT_TRUE(level.waitUntil([&] { return blockX(level) <= 60.01f || blockX(level) >= 259.99f; }, 900, kStep))
        << "a leg restarted after a pause still takes 800 ms at most";
}

TEST(MovingObject, DimmedThroughACountDownButStillSweepingAndTappable) {
    LevelGame level(6);
    level.scene().setCompleteFlag(1);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "counting"; }, 1600, kStep));
    json block = special(level);
    EXPECT_FLOAT_EQ(block["alpha"].get<float>(), 0.4f);
    EXPECT_TRUE(block["sweeping"].get<bool>());
    EXPECT_TRUE(block["touchable"].get<bool>());

    // A pause shows it at full opacity like the pieces; the count-down dims it again.
    pause(level);
    EXPECT_FLOAT_EQ(special(level)["alpha"].get<float>(), 1);
    resume(level);
    level.scene().setCompleteFlag(1);
    ASSERT_TRUE(level.waitUntil([&] { return special(level)["alpha"].get<float>() < 1; }, 1600, kStep));

    level.scene().setCompleteFlag(0);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "playing"; }, 1600, kStep));
    EXPECT_FLOAT_EQ(special(level)["alpha"].get<float>(), 1);
}

TEST(MovingObject, ADroppedBlockFallingOffTheBaseGoesSilently) {
    // Level 7's base spans x 90 to 230: the block dropped at the left end of its sweep misses it.
    LevelGame level(7);
    stackBoxes(level, 3);
    ASSERT_TRUE(level.waitUntil([&] { return blockX(level) <= 62; }, 1700, kStep));
    const int heightBefore = level.level()["heightCount"].get<int>();
    const int hits = soundsPlayed(level, "Box_hit.mp3");
    tapBlock(level);
    ASSERT_EQ(special(level)["body"], "dynamic");
    ASSERT_TRUE(level.waitUntil([&] { return special(level).is_null(); }, 3000));
    json state = level.level();
    EXPECT_EQ(state["supply"], 10);
    EXPECT_GE(state["heightCount"].get<int>(), heightBefore);
    EXPECT_EQ(soundsPlayed(level, "Box_hit.mp3"), hits);
}

TEST(MovingObject, ADropDoesNotCarryOverIntoTheNextPlay) {
    LevelGame level(6);
    stackBoxes(level, 3);
    tapBlock(level);
    ASSERT_EQ(special(level)["body"], "dynamic");
    reopenWithClock(level, 6, 2);
    ASSERT_TRUE(level.waitUntil([&] { return level.phase() == "lost"; }, 3000));
    EXPECT_TRUE(special(level).is_null()) << "removed at the end";

    level.game.ctx().session.minutes = 1;
    level.game.ctx().session.seconds = 0;
    ASSERT_TRUE(level.game.engine().scenes().gotoScene("balance_level6"));
    level.game.wait(LevelGame::kFadeInMs);
    json block = special(level);
    ASSERT_FALSE(block.is_null());
    EXPECT_EQ(block["body"], "static");
    EXPECT_TRUE(block["sweeping"].get<bool>());
    EXPECT_TRUE(block["movingObjectFlag"].is_null());
}

}  // namespace
}  // namespace rulestest
