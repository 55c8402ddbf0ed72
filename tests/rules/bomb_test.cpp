// The bomb played headless: it comes 4 s into play (paused time not counted), a bomb thrown
// beside the base goes without a blast while the waiting piece's timer runs on, a bomb on
// the stack explodes 1 s after landing and clears only its blast zone, where each level
// draws the flash, a pause holds the fuse, and what each level does with a bomb still in
// play at a win.
#include <algorithm>

#include "game/play/rules/bomb_rule.h"
#include "rule_fixture.h"

namespace rulestest {
namespace {

constexpr double kStep = 1000.0 / 60;
constexpr const char* kExplosionSound = "explosion.mp3";

bool bombInPlay(LevelGame& level) { return !special(level).is_null(); }

// Level 12 opens behind a gate, so play begins at a known time.
double startLevelTwelve(LevelGame& level) {
    passGate(level);
    return nowMs(level);
}

// Takes the bomb where it is and carries it to (x, y), then lets go.
void throwBomb(LevelGame& level, float x, float y) {
    json bomb = special(level);
    level.game.drag(bomb["x"].get<float>(), bomb["y"].get<float>() + 20, x, y, 200);
}

TEST(Bomb, ComesFourSecondsIntoPlayNotCountingTimePaused) {
    LevelGame level(12);
    level.game.wait(6000);
    EXPECT_FALSE(bombInPlay(level)) << "nothing behind the gate";
    const double start = startLevelTwelve(level);
    level.game.wait(1500);
    pause(level);
    const double pausedAt = nowMs(level);
    level.game.wait(4000);
    EXPECT_FALSE(bombInPlay(level));
    EXPECT_TRUE(ruleOf<game::BombRule>(level).spawnPending());
    resume(level);
    const double pausedFor = nowMs(level) - pausedAt;

    ASSERT_TRUE(level.waitUntil([&] { return bombInPlay(level); }, 4000, kStep));
    EXPECT_NEAR(nowMs(level) - start, 4000 + pausedFor, 2 * kStep);
    json bomb = special(level);
    EXPECT_EQ(bomb["myName"], "fireObject");
    EXPECT_EQ(bomb["image"], "fireObject.png");
    EXPECT_EQ(bomb["body"], "dynamic");
    EXPECT_FLOAT_EQ(bomb["x"].get<float>(), 160);
    EXPECT_NEAR(bomb["y"].get<float>(), 100, 1);
    EXPECT_FLOAT_EQ(bomb["width"].get<float>(), 45);
    EXPECT_FLOAT_EQ(bomb["height"].get<float>(), 75);
    EXPECT_TRUE(bomb["touchable"].get<bool>());
    EXPECT_TRUE(bomb["collisionFlag"].is_null());
    EXPECT_FALSE(ruleOf<game::BombRule>(level).spawnPending());
    const json pieces = level.level()["pieces"];
    for (const json& piece : pieces) EXPECT_NE(piece["image"], "fireObject") << "not a piece";
}

TEST(Bomb, ThrownBesideTheBaseItGoesWithoutABlastAndTheAutoDropRunsOn) {
    LevelGame level(12);
    const double start = startLevelTwelve(level);
    // A piece dropped by hand at 3 s leaves the next one about a second of its delay at 4 s.
    level.game.wait(3000 - (nowMs(level) - start));
    level.dropAt("2", 160, 200);
    const double nextDropDue = nowMs(level) + game::findLevel(12)->dropDelayMs;
    ASSERT_TRUE(level.waitUntil([&] { return bombInPlay(level); }, 1500, kStep));
    const double spawnedAt = nowMs(level);
    const double delayLeft = nextDropDue - spawnedAt;
    const json waitingAtSpawn = level.waitingPiece();
    const std::size_t droppedAtSpawn = droppedPieces(level).size();

    throwBomb(level, 25, 150);
    EXPECT_FALSE(special(level)["touchable"].get<bool>()) << "let go of, it can no longer be picked up";
    ASSERT_TRUE(level.waitUntil(
        [&] {
            EXPECT_EQ(droppedPieces(level).size(), droppedAtSpawn) << "the waiting piece holds still meanwhile";
            return !bombInPlay(level);
        },
        3000, kStep));
    const double removedAt = nowMs(level);
    EXPECT_GT(removedAt - spawnedAt, delayLeft + 100) << "longer than the waiting piece's delay had left";
    EXPECT_EQ(soundsPlayed(level, kExplosionSound), 0);
    EXPECT_TRUE(level.game.findObject("explosion.png").is_null());
    EXPECT_TRUE(level.game.findObject("fireObject.png").is_null());
    EXPECT_EQ(level.level()["supply"], 10) << "a thrown bomb costs nothing";

    // The timer goes on with what it had left: the waiting piece drops within its delay.
    ASSERT_TRUE(level.waitUntil([&] { return droppedPieces(level).size() > droppedAtSpawn; }, 2000, kStep));
    EXPECT_NEAR(nowMs(level) - removedAt, delayLeft, 2 * kStep);
    EXPECT_EQ(droppedPieces(level).back()["image"], waitingAtSpawn["image"]);
}

TEST(Bomb, OnTheStackItExplodesAfterOneSecondAndClearsOnlyTheBlastZone) {
    LevelGame level(12);
    const float targetLine = level.scene().targetLineY();
    startLevelTwelve(level);
    for (int i = 0; i < 3; ++i) {
        level.dropAt("2", 160, level.scene().bottomLineY() - 19.5f);
        level.game.wait(1000);
    }
    ASSERT_TRUE(level.waitUntil([&] { return bombInPlay(level); }, 2000, kStep));
    ASSERT_TRUE(level.waitUntil([&] { return special(level)["fireFlag"] == 1; }, 2000, kStep)) << "lands on the stack";
    const double litAt = nowMs(level);
    EXPECT_EQ(special(level)["collisionFlag"], 1);
    EXPECT_EQ(soundsPlayed(level, "Box_hit.mp3"), 3) << "the bomb's landing plays no collision sound";

    json lastBomb, lastLevel;
    ASSERT_TRUE(level.waitUntil(
        [&] {
            if (!bombInPlay(level)) return true;
            lastLevel = level.level();
            lastBomb = lastLevel["special"];
            return false;
        },
        1100, kStep));
    EXPECT_NEAR(nowMs(level) - litAt, 1000, kStep);
    EXPECT_EQ(soundsPlayed(level, kExplosionSound), 1);

    // The flash, below the bomb's centre in this level, for a tenth of a second.
    json flash = level.game.findObject("explosion.png");
    ASSERT_FALSE(flash.is_null());
    EXPECT_NEAR(flash["x"].get<float>(), lastBomb["x"].get<float>(), 1);
    EXPECT_NEAR(flash["y"].get<float>(), lastBomb["y"].get<float>() + 20, 1);
    EXPECT_FLOAT_EQ(flash["width"].get<float>(), 68);
    EXPECT_FLOAT_EQ(flash["height"].get<float>(), 54);

    // Dropped pieces between the target line and 100 below the bomb go; the rest stay.
    const float bombY = lastBomb["y"].get<float>();
    std::size_t spared = 0, cleared = 0;
    for (const json& piece : lastLevel["pieces"]) {
        if (piece["waiting"].get<bool>()) continue;
        const float y = piece["y"].get<float>();
        (y > targetLine && y <= bombY + 100 ? cleared : spared) += 1;
    }
    EXPECT_GE(cleared, 1u);
    EXPECT_GE(spared, 1u) << "the stack's lowest piece lies more than 100 below the bomb";
    json after = level.level();
    EXPECT_EQ(droppedPieces(level).size(), spared);
    EXPECT_FALSE(level.waitingPiece().is_null()) << "the waiting piece survives";
    EXPECT_EQ(level.waitingPiece()["y"], 60);
    EXPECT_EQ(after["supply"], 10);
    EXPECT_EQ(after["completeFlag"], 0);
    EXPECT_EQ(ruleOf<game::BombRule>(level).fireFlag(), 0);

    level.game.wait(100 + kStep);
    EXPECT_TRUE(level.game.findObject("explosion.png").is_null());
    EXPECT_EQ(soundsPlayed(level, kExplosionSound), 1) << "no later fuse finds a bomb";
}

TEST(Bomb, EachLevelDrawsTheFlashWhereItsTableSays) {
    // Left alone, the bomb falls onto the base and explodes there a second later.
    struct Case {
        int level;
        float flashBelowBomb;
    };
    for (const Case& c : {Case{12, 20}, Case{14, 0}, Case{15, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelGame level(c.level);
        if (game::findLevel(c.level)->gate) passGate(level);
        ASSERT_TRUE(level.waitUntil([&] { return bombInPlay(level); }, 4500, kStep));
        json lastBomb;
        ASSERT_TRUE(level.waitUntil(
            [&] {
                if (!bombInPlay(level)) return true;
                lastBomb = special(level);
                return false;
            },
            4000, kStep));
        ASSERT_EQ(lastBomb["fireFlag"], 1) << "it exploded, not fell off";
        json flash = level.game.findObject("explosion.png");
        ASSERT_FALSE(flash.is_null());
        EXPECT_NEAR(flash["x"].get<float>(), lastBomb["x"].get<float>(), 1);
        EXPECT_NEAR(flash["y"].get<float>(), lastBomb["y"].get<float>() + c.flashBelowBomb, 1);
        EXPECT_EQ(soundsPlayed(level, kExplosionSound), 1);
    }
}

TEST(Bomb, ALitBombPickedUpExplodesInTheHandAndLetsGoOfTheTouch) {
    LevelGame level(14);
    ASSERT_TRUE(level.waitUntil([&] { return bombInPlay(level); }, 4500, kStep));
    ASSERT_TRUE(level.waitUntil([&] { return special(level)["fireFlag"] == 1; }, 3000, kStep));
    // Below the bottom line it cannot be lifted, but it can be held.
    json bomb = special(level);
    const std::string at = std::to_string(bomb["x"].get<float>()) + " " + std::to_string(bomb["y"].get<float>() + 20);
    level.game.run("down " + at);
    ASSERT_TRUE(special(level)["isFocus"].get<bool>());
    float lastX = 0;
    for (int step = 0; step < 70 && bombInPlay(level); ++step) {
        lastX = special(level)["x"].get<float>();
        level.game.run("move " + at);
    }
    EXPECT_FALSE(bombInPlay(level));
    EXPECT_EQ(soundsPlayed(level, kExplosionSound), 1);
    json flash = level.game.findObject("explosion.png");
    ASSERT_FALSE(flash.is_null());
    EXPECT_NEAR(flash["x"].get<float>(), lastX, 2) << "where it was held";
    EXPECT_EQ(level.game.engine().input().focus(), nullptr);
    level.game.run("up " + at);
}

TEST(Bomb, APauseHoldsTheSpawnAndALitFuse) {
    LevelGame level(14);
    ASSERT_TRUE(level.waitUntil([&] { return bombInPlay(level); }, 4500, kStep));
    ASSERT_TRUE(level.waitUntil([&] { return special(level)["fireFlag"] == 1; }, 3000, kStep));
    const double litAt = nowMs(level);
    level.game.wait(500);
    pause(level);
    const double fuseLeft = 1000 - (nowMs(level) - litAt);
    EXPECT_FALSE(special(level)["touchable"].get<bool>());
    level.game.wait(3000);
    EXPECT_TRUE(bombInPlay(level));
    EXPECT_EQ(soundsPlayed(level, kExplosionSound), 0);

    resume(level);
    EXPECT_TRUE(special(level)["touchable"].get<bool>()) << "can be picked up again";
    const double resumedAt = nowMs(level);
    ASSERT_TRUE(level.waitUntil([&] { return !bombInPlay(level); }, 1000, kStep));
    EXPECT_NEAR(nowMs(level) - resumedAt, fuseLeft, kStep) << "the fuse burns on with what it had left";
    EXPECT_EQ(soundsPlayed(level, kExplosionSound), 1);
}

TEST(Bomb, AtAWinLevelFifteenRemovesABombInPlayAndLevelFourteenLeavesIt) {
    struct Case {
        int level;
        bool removed;
    };
    for (const Case& c : {Case{14, false}, Case{15, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelGame level(c.level);
        ASSERT_TRUE(level.waitUntil([&] { return bombInPlay(level); }, 4500, kStep));
        // Hold the bomb beside the field, clear of everything, through a whole count-down.
        json bomb = special(level);
        level.game.run("down " + std::to_string(bomb["x"].get<float>()) + " " +
                       std::to_string(bomb["y"].get<float>() + 20));
        for (int step = 0; step < 400 && level.phase() != "won"; ++step) {
            level.scene().setCompleteFlag(1);
            level.game.run("move 30 150");
        }
        ASSERT_EQ(level.phase(), "won");
        EXPECT_EQ(soundsPlayed(level, kExplosionSound), 0);
        EXPECT_EQ(level.game.findObject("fireObject.png").is_null(), c.removed);
        if (!c.removed) {
            // Left behind, it drops out of the field and can no longer be grabbed.
            const float y = special(level)["y"].get<float>();
            EXPECT_FALSE(special(level)["touchable"].get<bool>());
            level.game.wait(1000);
            EXPECT_GT(special(level)["y"].get<float>(), y + 50);
            EXPECT_EQ(soundsPlayed(level, kExplosionSound), 0);
        }
        level.game.run("up 30 150");
    }
}

}  // namespace
}  // namespace rulestest
