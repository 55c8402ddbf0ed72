// Blue-square removal played headless: a pair resting on each other goes within one run of
// the check, for free; squares that do not rest on each other stay; the form that also
// clears the pair's counting flags; a pause holds the removal back; a piece resting on a
// removed pair stops counting.
#include "game/play/rules/blue_square_rule.h"
#include "rule_fixture.h"

namespace rulestest {
namespace {

constexpr const char* kRemoveSound = "shape_removed.mp3";

std::vector<json> blueSquares(LevelGame& level) {
    std::vector<json> found;
    for (const json& piece : droppedPieces(level)) {
        if (piece["image"] == "1") found.push_back(piece);
    }
    return found;
}

bool allLanded(LevelGame& level, std::size_t count) {
    std::vector<json> dropped = droppedPieces(level);
    if (dropped.size() != count) return false;
    for (const json& piece : dropped) {
        if (piece["collisionFlag"] != 1) return false;
    }
    return true;
}

bool pairMarked(LevelGame& level) {
    std::vector<json> squares = blueSquares(level);
    return squares.size() == 2 && squares[0]["colorFlag"] == 1 && squares[1]["colorFlag"] == 1;
}

// Drops a blue square on the base, then another straight onto it.
void stackTwoBlueSquares(LevelGame& level, float dropY = 220) {
    level.dropAt("1", 160, dropY);
    ASSERT_TRUE(level.waitUntil([&] { return allLanded(level, 1); }, 3000, 1000.0 / 60));
    level.dropAt("1", 160, dropY);
}

TEST(BlueSquares, APairRestingOnEachOtherGoesWithinTwoSecondsAtNoCost) {
    LevelGame level(2);
    stackTwoBlueSquares(level);
    ASSERT_TRUE(level.waitUntil([&] { return pairMarked(level); }, 3000, 1000.0 / 60));
    const double markedAt = nowMs(level);
    EXPECT_EQ(soundsPlayed(level, kRemoveSound), 0);

    int heightBeforeRemoval = 0;
    ASSERT_TRUE(level.waitUntil(
        [&] {
            if (blueSquares(level).empty()) return true;
            heightBeforeRemoval = level.level()["heightCount"].get<int>();
            return false;
        },
        2100, 1000.0 / 60));
    EXPECT_LE(nowMs(level) - markedAt, 2000 + 1000.0 / 60);
    json state = level.level();
    EXPECT_EQ(state["supply"], 10) << "a removed pair costs no piece";
    EXPECT_EQ(state["completeFlag"], 0);
    EXPECT_EQ(soundsPlayed(level, kRemoveSound), 2) << "one sound for each square";

    // Nothing is charged later either: no fall, no loss of height.
    level.game.wait(1000);
    EXPECT_EQ(level.level()["supply"], 10);
    EXPECT_GE(heightBeforeRemoval, 1);
    EXPECT_GE(level.level()["heightCount"].get<int>(), heightBeforeRemoval);
}

TEST(BlueSquares, APieceLeftInTheAirByARemovedPairNoLongerHoldsTheStackComplete) {
    // Two boxes, the pair and a box on top reach the target line of level 2; the top box
    // recorded its top up there and falls when the pair goes from under it.
    LevelGame level(2);
    for (const char* key : {"5", "5", "1", "1", "5"}) {
        level.dropAt(key, 160, 80);
        level.game.wait(900);
    }
    ASSERT_TRUE(level.waitUntil([&] { return level.level()["completeFlag"] == 1; }, 1000, 1000.0 / 60));
    ASSERT_EQ(blueSquares(level).size(), 2u);
    ASSERT_TRUE(level.waitUntil([&] { return blueSquares(level).empty(); }, 2100, 1000.0 / 60));
    for (const json& piece : droppedPieces(level)) {
        if (piece["storeY"].get<float>() <= level.scene().targetLineY()) {
            EXPECT_EQ(piece["countingHeightFlag"], 0) << "its contact with the pair has ended";
        }
    }

    // The three boxes left stand below the line: a count-down begun with the pair is called
    // off, none begins, and the level is not won.
    level.game.wait(1600);
    EXPECT_EQ(level.phase(), "playing");
    level.game.wait(5000);
    json state = level.level();
    EXPECT_EQ(state["state"], "playing");
    EXPECT_EQ(state["completeFlag"], 0);
    EXPECT_EQ(droppedPieces(level).size(), 3u);
}

TEST(BlueSquares, OnlySquaresRestingOnEachOtherAreMarked) {
    struct Drop {
        std::string key;
        float x;
    };
    struct Case {
        const char* what;
        Drop first, second;
        bool removed;
    };
    const Case cases[] = {
        {"a blue square on a blue square", {"1", 160}, {"1", 160}, true},
        {"side by side on the base, apart", {"1", 100}, {"1", 220}, false},
        {"a blue square on a flat box", {"2", 160}, {"1", 160}, false},
        {"a flat box on a blue square", {"1", 160}, {"2", 160}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelGame level(2);
        level.dropAt(c.first.key, c.first.x, 200);
        ASSERT_TRUE(level.waitUntil([&] { return allLanded(level, 1); }, 3000));
        level.dropAt(c.second.key, c.second.x, 200);
        ASSERT_TRUE(level.waitUntil([&] { return allLanded(level, 2) || !blueSquares(level).empty(); }, 3000));
        // Long enough for two runs of the check.
        level.game.wait(4200);
        const std::size_t squaresDropped = (c.first.key == "1") + (c.second.key == "1");
        EXPECT_EQ(blueSquares(level).size(), c.removed ? 0u : squaresDropped);
        EXPECT_EQ(soundsPlayed(level, kRemoveSound), c.removed ? 2 : 0);
        EXPECT_EQ(level.level()["supply"], 10);
    }
}

TEST(BlueSquares, TheBombLevelsMarkingAlsoClearsThePairsCountingFlags) {
    struct Case {
        int level;
        bool clears;
    };
    for (const Case& c : {Case{2, false}, Case{14, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelGame level(c.level);
        stackTwoBlueSquares(level);
        // Seen in the very step the pair is marked, before any check can remove it.
        ASSERT_TRUE(level.waitUntil([&] { return pairMarked(level); }, 3000, 1000.0 / 60)) << level.level().dump();
        std::vector<json> squares = blueSquares(level);
        const json& upper = squares[0]["y"].get<float>() < squares[1]["y"].get<float>() ? squares[0] : squares[1];
        const json& lower = &upper == &squares[0] ? squares[1] : squares[0];
        EXPECT_EQ(upper["countingHeightFlag"], c.clears ? 0 : 1);
        if (c.clears) {
            EXPECT_EQ(lower["countingHeightFlag"], 0);
        }
    }
}

// Lets a square go at (x, bottom line) once the bar has swung past the angle where it
// would strike it on the way down.
void dropPastTheBar(LevelGame& level, float x) {
    ASSERT_TRUE(level.scene().reshapeWaitingPiece("1"));
    const std::string at = std::to_string(x) + " " + std::to_string(level.scene().bottomLineY());
    level.game.run("down 160 60\nmove " + at + "\nmove " + at);
    ASSERT_TRUE(level.waitUntil(
        [&] {
            const float angle = special(level)["angle"].get<float>();
            return angle == 140 || angle == 320 || angle == 135 || angle == 315;
        },
        1500, 1000.0 / 60));
    level.game.run("up " + at);
}

TEST(BlueSquares, InTheBarLevelsSquaresThatNeverLandedAreMarkedToo) {
    // Level 10: both squares rest in the bar's middle band, so neither ever lands, yet their
    // contact marks them.
    LevelGame level(10);
    dropPastTheBar(level, 150);
    level.game.wait(1500);
    dropPastTheBar(level, 150);
    ASSERT_TRUE(level.waitUntil([&] { return pairMarked(level); }, 2000, 1000.0 / 60));
    for (const json& square : blueSquares(level)) EXPECT_EQ(square["collisionFlag"], 0) << "in the band";
    ASSERT_TRUE(level.waitUntil([&] { return blueSquares(level).empty(); }, 2100));
    EXPECT_EQ(soundsPlayed(level, kRemoveSound), 2);
    EXPECT_EQ(level.level()["supply"], 10);
}

TEST(BlueSquares, APauseHoldsTheRemovalUntilTwoSecondsAfterTheResume) {
    LevelGame level(2);
    stackTwoBlueSquares(level);
    ASSERT_TRUE(level.waitUntil([&] { return pairMarked(level); }, 3000, 1000.0 / 60));
    pause(level);
    EXPECT_FALSE(ruleOf<game::BlueSquareRule>(level).checkRunning());
    level.game.wait(5000);
    EXPECT_EQ(blueSquares(level).size(), 2u) << "marked squares stay while paused";
    EXPECT_EQ(soundsPlayed(level, kRemoveSound), 0);

    resume(level);
    const double resumedAt = nowMs(level);
    ASSERT_TRUE(level.waitUntil([&] { return blueSquares(level).empty(); }, 2500, 1000.0 / 60));
    EXPECT_NEAR(nowMs(level) - resumedAt, 2000, 20);
    EXPECT_EQ(level.level()["supply"], 10);
}

}  // namespace
}  // namespace rulestest
