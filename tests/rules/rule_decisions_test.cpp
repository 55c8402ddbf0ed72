// The decisions of the special rules on their own: the blue pair's motion test, the
// obstacle's middle band, turn and sensor rule, the moving block's tap condition and the
// bomb's blast zone.
#include <gtest/gtest.h>

#include <memory>

#include "game/play/rules/rule_decisions.h"

namespace {

using namespace game::rules;

// A piece that moves sideways at all (vP not zero, either sign) fails once the other's vO is -10
// or less. So -30 with -9.9 passes, -3 with -10 fails, and a vP of 0 passes even at -500.
TEST(BluePairMotion, FailsOnlyWhenTheOtherSlidesLeftFastWhileThePieceMovesSideways) {
    struct Case {
        float vP, vO;
        bool passes;
    };
    const Case cases[] = {
        {0, 0, true},        {5, 0, true},        {-30, -9.9f, true},  {30, 40, true},
        {0, -10, true},      {0, -500, true},     {0, 9.9f, true},     {0, 10, true},  // vO > -10 alone passes
        {0.01f, -10, false}, {-3, -10, false},    {30, -11, false},    {-0.5f, -200, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bluePairMotionPasses(c.vP, c.vO), c.passes) << "vP " << c.vP << " vO " << c.vO;
    }
}

// The key must match "1" exactly: "n1" and "1.png" contain it and are still refused, as is an
// empty key.
TEST(BluePair, OnlyTheShapeOneIsABlueSquare) {
    game::Piece piece;
    for (const char* key : {"1", "2", "n1", "1.png", "", "fireObject.png"}) {
        piece.image = key;
        EXPECT_EQ(isBlueSquare(piece), std::string(key) == "1") << key;
    }
}

TEST(ObstacleBand, FortyPercentOfTheNominalWidthEitherSideOfTheCentre) {
    struct Case {
        float x, width;
        bool inBand;
    };
    // The half width is 0.4 times the width: 42.4 for 106 and 34.4 for 86. The edge itself counts
    // as inside, so 117.6 is in the band while 117.5, a tenth further out, is not.
    const Case cases[] = {
        {160, 106, true},     {160 - 42.4f, 106, true}, {160 + 42.4f, 106, true}, {117.5f, 106, false},
        {202.5f, 106, false}, {160 - 34.4f, 86, true},  {125.5f, 86, false},      {194.5f, 86, false},
        {20, 86, false},      {300, 106, false},
    };
    for (const Case& c : cases) EXPECT_EQ(inMiddleBand(c.x, 160, c.width), c.inBand) << c.x << " / " << c.width;
}

TEST(ObstacleTurn, FifteenDegreesAStepWrappingAtAFullTurn) {
    float angle = 0;
    // Step 24 comes to 360 and must read 0, so the angle never stays at a full turn.
    for (int step = 1; step <= 24; ++step) {
        angle = nextObstacleAngle(angle);
        EXPECT_FLOAT_EQ(angle, static_cast<float>((step * 15) % 360)) << step;
    }
    EXPECT_FLOAT_EQ(nextObstacleAngle(90), 105);
    // Wrapping keeps the remainder: 350 + 15 = 365 becomes 5, not 0.
    EXPECT_FLOAT_EQ(nextObstacleAngle(350), 5);
}

TEST(ObstacleSensorRule, ThePieceNeedOnlyBeBelowTheOtherTop) {
    // Bottom line 262; O's top at 200.
    struct Case {
        const char* what;
        float pieceY, storingY;
        bool otherIsShape;
        bool fires;
    };
    // y grows downward. The first row meets every condition and each later row breaks just one. In
    // the fourth, the bottom is 252 + 40 / 2 = 272, exactly 10 below the line at 262, which is
    // already too low.
    const Case cases[] = {
        {"set down beside, below the other's top", 210, 215, true, true},
        {"centre just above the other's top (shared rule would fire)", 190, 215, true, false},
        {"sank below where it was dropped", 210, 205, true, false},
        {"bottom 10 or more below the line", 252, 260, true, false},
        {"the other is the base", 210, 215, false, false},
    };
    for (const Case& c : cases) {
        SensorProbe probe;
        probe.pieceY = c.pieceY;
        probe.pieceHeight = 40;
        probe.storingY = c.storingY;
        probe.otherTop = 200;
        probe.otherIsShape = c.otherIsShape;
        probe.bottomLineY = 262;
        EXPECT_EQ(obstacleSensorRuleFires(probe), c.fires) << c.what;
    }
}

TEST(MovingBlockTap, SomeRecordedTopAtOrAboveTheBottomLine) {
    // Builds a piece with nothing set but its recorded top; nullopt stands for a piece that has
    // none yet.
    auto piece = [](std::optional<float> storeY) {
        auto p = std::make_shared<game::Piece>();
        p->storeY = storeY;
        return p;
    };
    struct Case {
        const char* what;
        game::PieceList pieces;
        bool drops;
    };
    // A smaller y is higher, so a top reaches the line at 261 or less. One such piece is enough,
    // whatever the others hold, and pieces without a top are passed over.
    const Case cases[] = {
        {"no pieces", {}, false},
        {"nothing landed yet", {piece(std::nullopt), piece(std::nullopt)}, false},
        {"stack below the line", {piece(380), piece(300)}, false},
        {"a top exactly on the line", {piece(380), piece(261)}, true},
        {"one top above the line among others", {piece(std::nullopt), piece(390), piece(240)}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(stackReachesBottomLine(c.pieces, 261), c.drops) << c.what;
}

TEST(BlastZone, BelowTheTargetLineAndAtMostAHundredBelowTheBomb) {
    // Target line 177, bomb centre at 300.
    struct Case {
        const char* what;
        float pieceY;
        bool dropped, waiting;
        bool cleared;
    };
    // With these lines the zone is 177 < y <= 400, so its upper end depends on the target line and
    // not on the distance to the bomb. The last two rows sit at 300, well inside it, so only their
    // flags can keep them from being cleared.
    const Case cases[] = {
        {"just under the bomb", 310, true, false, true},
        {"far above the bomb, still under the target line", 178, true, false, true},
        {"exactly 100 below", 400, true, false, true},
        {"more than 100 below", 400.5f, true, false, false},
        {"on the target line", 177, true, false, false},
        {"above the target line", 150, true, false, false},
        {"held in a drag", 300, false, false, false},
        {"the waiting piece", 300, true, true, false},
    };
    for (const Case& c : cases) {
        BlastProbe probe;
        probe.pieceY = c.pieceY;
        probe.dropped = c.dropped;
        probe.waiting = c.waiting;
        probe.targetLineY = 177;
        probe.bombY = 300;
        EXPECT_EQ(inBlastZone(probe), c.cleared) << c.what;
    }
}

}  // namespace
