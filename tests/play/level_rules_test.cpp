// The level's arithmetic over plain data: no physics, no drawing.
#include <gtest/gtest.h>

#include "game/play/level_rules.h"

namespace game::rules {
namespace {

// Checks the level's rules by handing them small hand-built values and comparing what comes back,
// one rule to a test. The piece helper fills the three fields that the completion and height
// passes are probed with, and a piece counts as landed unless the caller passes 0. Most rules are
// called with fresh values for each row of a table. The height counter and the count-down keep
// state between calls, so in their tests the order of the calls is part of what is checked.
PiecePtr piece(std::optional<float> storeY, std::optional<int> counting, std::optional<int> landed = 1) {
    auto p = std::make_shared<Piece>();
    p->storeY = storeY;
    p->countingHeightFlag = counting;
    p->collisionFlag = landed;
    return p;
}

TEST(Clock, StepsDownFromOneMinuteAndRunsOutAtZero) {
    struct Case {
        ClockTime before, after;
        const char* shown;
        bool runOut;
    };
    // The rows cover the borrow from the minute (1:00 to 0:59), the padding of single digits (9
    // shows as "0:09") and the end: the step that reaches 0:00 is itself the one that runs out.
    const Case cases[] = {
        {{1, 0}, {0, 59}, "0:59", false},
        {{0, 42}, {0, 41}, "0:41", false},
        {{0, 10}, {0, 9}, "0:09", false},
        {{0, 1}, {0, 0}, "0:00", true},
    };
    for (const Case& c : cases) {
        ClockTime next = clockStep(c.before);
        EXPECT_EQ(next, c.after) << c.shown;
        EXPECT_EQ(clockText(next), c.shown);
        EXPECT_EQ(clockRunOut(next), c.runOut) << c.shown;
    }
    // No row above has 1:00 as its result, so its text is checked here.
    EXPECT_EQ(clockText({1, 0}), "1:00");
}

TEST(Clock, SixtyStepsFromOneMinuteEndAtZero) {
    ClockTime time{1, 0};
    // 59 steps lead from 1:00 to 0:01, and none of them may report the end; the sixtieth step
    // does.
    for (int i = 0; i < 59; ++i) {
        time = clockStep(time);
        ASSERT_FALSE(clockRunOut(time)) << i;
    }
    time = clockStep(time);
    EXPECT_TRUE(clockRunOut(time));
}

TEST(Completion, SetsAndClearsByStoreYAndCountingFlag) {
    // Y grows downwards, so a piece with storeY 150 is above this line and one with 250 is below
    // it.
    const float target = 200;
    struct Case {
        const char* name;
        PieceList pieces;
        // When set, pieces whose collisionFlag is 0 are passed over, both for setting and for
        // clearing.
        bool landedOnly;
        // The flag handed in and the flag expected back. Both are needed because many rows expect
        // the old value to be kept.
        int before, after;
    };
    // Setting needs a storeY of at most 200 and a counting flag of 1; clearing needs a storeY
    // above 200 and a counting flag of 0. Mixed cases keep the old flag. The two "last visited"
    // rows hold the same two pieces in opposite order and end at 0 and 1, so the order of the list
    // matters.
    const Case cases[] = {
        {"above the line, counting", {piece(150, 1)}, false, 0, 1},
        {"exactly on the line counts as reaching it", {piece(200, 1)}, false, 0, 1},
        {"above the line but contact ended keeps the flag", {piece(150, 0)}, false, 0, 0},
        {"above the line, contact ended, already complete", {piece(150, 0)}, false, 1, 1},
        {"below the line with contact ended clears", {piece(250, 0)}, false, 1, 0},
        {"below the line still in contact keeps", {piece(250, 1)}, false, 1, 1},
        {"no storeY changes nothing", {piece(std::nullopt, 1)}, false, 1, 1},
        {"empty list keeps the flag", {}, false, 1, 1},
        {"last visited decides: clearing last", {piece(150, 1), piece(250, 0)}, false, 0, 0},
        {"last visited decides: setting last", {piece(250, 0), piece(150, 1)}, false, 0, 1},
        {"landed only: an unlanded piece above the line does not set", {piece(150, 1, 0)}, true, 0, 0},
        {"landed only: an unlanded piece below the line does not clear", {piece(250, 0, 0)}, true, 1, 1},
        {"landed only: a landed piece sets", {piece(150, 1, 1)}, true, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(completionPass(c.pieces, target, c.landedOnly, c.before), c.after) << c.name;
    }
}

TEST(HeightCounter, CountsOncePerPassAndWaitsForALandedPiece) {
    HeightCounter counter;
    PieceList none;
    PieceList one = {piece(100, 1)};
    PieceList two = {piece(100, 1), piece(120, 1)};

    // A raised flag is a request that a pass takes up only when the list has a landed piece to
    // carry it. The empty list therefore leaves both the count and the flag as they were.
    counter.landingFlag = true;
    EXPECT_EQ(heightCounterPass(counter, none), 0) << "a flag waits while nothing has landed";
    EXPECT_TRUE(counter.landingFlag);
    EXPECT_EQ(heightCounterPass(counter, one), 1);
    EXPECT_FALSE(counter.landingFlag);
    EXPECT_EQ(heightCounterPass(counter, one), 1) << "a lowered flag adds nothing";

    // Both flags with a single landed piece: the landing counts now, the fall next pass.
    counter.landingFlag = counter.fallFlag = true;
    // The landing takes the count from 1 to 2 and uses up the only landed piece, so the fall flag
    // stays raised and brings the count back to 1 in the next pass.
    EXPECT_EQ(heightCounterPass(counter, one), 2);
    EXPECT_TRUE(counter.fallFlag);
    EXPECT_EQ(heightCounterPass(counter, one), 1);
    EXPECT_FALSE(counter.fallFlag);

    // With two landed pieces both flags are settled in one pass.
    counter.landingFlag = counter.fallFlag = true;
    // One up and one down in the same pass leave the count at 1, so the lowered flags are what
    // show that both were handled.
    EXPECT_EQ(heightCounterPass(counter, two), 1);
    EXPECT_FALSE(counter.landingFlag);
    EXPECT_FALSE(counter.fallFlag);

    PieceList unlanded = {piece(100, 1, 0)};
    counter.landingFlag = true;
    EXPECT_EQ(heightCounterPass(counter, unlanded), 1) << "only landed pieces carry the count";
}

TEST(FallOff, MoreThanFiftyBelowTheBase) {
    // The limit itself is still on: 472 - 422 is exactly 50 and does not count, while 50.5 does.
    EXPECT_FALSE(hasFallenOff(472, 422));
    EXPECT_TRUE(hasFallenOff(472.5f, 422));
}

TEST(Drag, ClampsKeepThePieceOnScreenAndAboveTheBottomLine) {
    const engine::Vec2 size{56, 49};
    const float bottomLine = 318;
    struct Case {
        const char* name;
        engine::Vec2 touch;
        engine::Vec2 expected;
    };
    // Half the size is 28 by 24.5, so on a screen 320 wide the centre may go from x 28 to 292 and
    // from y 64.5 (40 + 24.5) to 293.5 (318 - 24.5).
    const Case cases[] = {
        {"free move", {160, 150}, {160, 150}},
        {"past the left edge", {5, 150}, {28, 150}},
        {"past the right edge", {319, 150}, {292, 150}},
        {"above the top limit", {160, 10}, {160, 40 + 24.5f}},
        {"below the bottom line", {160, 400}, {160, bottomLine - 24.5f}},
        {"corner", {-20, -20}, {28, 40 + 24.5f}},
    };
    for (const Case& c : cases) {
        // Offset and lift are zero, so the piece would go exactly to the touch and any difference
        // comes from the limits.
        DragMove move = dragMove({160, 150}, size, c.touch, {0, 0}, bottomLine, 0);
        // A move cut short by a limit still counts as a move.
        EXPECT_TRUE(move.moved) << c.name;
        EXPECT_FLOAT_EQ(move.position.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(move.position.y, c.expected.y) << c.name;
    }
}

TEST(Drag, OffsetAndLiftFollowTheFinger) {
    // Touch-down puts the bottom at the finger: offset (0, half the height).
    engine::Vec2 size{44, 38};
    // The piece is 38 high, so its centre goes 19 above the finger: 200 - 19 = 181.
    engine::Vec2 down = touchDownPosition({100, 200}, size);
    EXPECT_FLOAT_EQ(down.x, 100);
    EXPECT_FLOAT_EQ(down.y, 181);
    engine::Vec2 offset{100 - down.x, 200 - down.y};
    // The offset (0, 19) is taken off the new touch: 220 - 19 = 201. The lift of 20 below then
    // raises that to 181.
    DragMove plain = dragMove(down, size, {120, 220}, offset, 318, 0);
    EXPECT_FLOAT_EQ(plain.position.y, 201);
    DragMove lifted = dragMove(down, size, {120, 220}, offset, 318, 20);
    EXPECT_FLOAT_EQ(lifted.position.x, 120);
    // Half the width is 22, so a touch at x 2 puts the centre at 22.
    EXPECT_FLOAT_EQ(lifted.position.y, 181);
    // The touch-down jump is held on the screen too.
    EXPECT_FLOAT_EQ(touchDownPosition({2, 200}, size).x, 22);
}

TEST(Drag, APieceBelowTheLineOnlyLetsGoWhenTheTouchIsBelowIt) {
    engine::Vec2 size{45, 75};
    // The piece's centre, 400, is already below the line at 318. It moves in neither case; the
    // touch's own height decides whether focus is given up, kept at 200 and released at 330.
    DragMove above = dragMove({160, 400}, size, {160, 200}, {0, 0}, 318, 0);
    EXPECT_FALSE(above.moved);
    EXPECT_FALSE(above.releaseFocus);
    DragMove below = dragMove({160, 400}, size, {160, 330}, {0, 0}, 318, 0);
    EXPECT_FALSE(below.moved);
    EXPECT_TRUE(below.releaseFocus);
}

TEST(Contacts, LandingIsTheBaseOrALandedBody) {
    // The first argument is the other body's name, the second its landed flag. Either the floor's
    // name or a flag of 1 is enough; a name such as "shape" without that flag is not.
    EXPECT_TRUE(isLandingContact(std::string("myBottomFloor"), std::nullopt));
    EXPECT_TRUE(isLandingContact(std::string("shape"), 1));
    EXPECT_TRUE(isLandingContact(std::nullopt, 1)) << "a never-touched landed piece has no name";
    EXPECT_FALSE(isLandingContact(std::string("shape"), 0));
    EXPECT_FALSE(isLandingContact(std::string("mySteadyObject"), std::nullopt));
    EXPECT_FALSE(isLandingContact(std::nullopt, std::nullopt));
}

TEST(Contacts, SensorRuleCatchesAPieceSetDownHighBesideAnother) {
    // Bottom line 318; P 40 high. O's top at 250.
    SensorProbe base{.pieceY = 240, .pieceHeight = 40, .storingY = 240, .otherTop = 250, .otherIsShape = true,
                     .bottomLineY = 318};
    struct Case {
        const char* name;
        SensorProbe probe;
        bool fires;
    };
    // Copies the base probe and changes the copy, so each row differs from the firing case only in
    // the fields it sets.
    auto with = [&](auto change) {
        SensorProbe p = base;
        change(p);
        return p;
    };
    // With a height of 40 the bottom is at pieceY + 20, so 308 gives 328, which is 10 below the
    // line and too low, while 307.9 still fires. A centre 30 above the other's top (250 - 220)
    // counts as resting on it, and 29.99 does not. A piece now 40 below its storingY has fallen,
    // but a difference of about 1 is let through.
    const Case cases[] = {
        {"set down beside the other piece", base, true},
        {"other is the base", with([](SensorProbe& p) { p.otherIsShape = false; }), false},
        {"bottom 10 below the line is too low", with([](SensorProbe& p) { p.pieceY = 308; p.storingY = 308; }), false},
        {"bottom just under 10 below the line", with([](SensorProbe& p) { p.pieceY = 307.9f; p.storingY = 308; }), true},
        {"fell before touching", with([](SensorProbe& p) { p.storingY = 200; }), false},
        {"resting on top of the other", with([](SensorProbe& p) { p.pieceY = 220; p.storingY = 220; }), false},
        {"exactly 30 above the other's top", with([](SensorProbe& p) { p.pieceY = 220.01f; p.storingY = 221; }), true},
    };
    for (const Case& c : cases) EXPECT_EQ(sensorRuleFires(c.probe), c.fires) << c.name;
}

TEST(Countdown, FourCompleteTicksWinShowingThreeTwoOne) {
    Countdown countdown;
    // The second argument is the completion flag. While it is 1, a tick shows the current value
    // and then lowers it, so the first tick shows 3 and leaves 2.
    CountdownTick first = countdownTick(countdown, 1);
    EXPECT_EQ(first.kind, CountdownTick::Kind::counting);
    EXPECT_TRUE(first.startTickSound);
    EXPECT_EQ(first.showDigit, 3);
    EXPECT_EQ(countdown.countStartedFlag, 1);

    CountdownTick second = countdownTick(countdown, 1);
    EXPECT_FALSE(second.startTickSound) << "the tick sound is started once and loops";
    EXPECT_EQ(second.showDigit, 2);
    EXPECT_EQ(countdownTick(countdown, 1).showDigit, 1);

    // The digits are used up after three ticks. The fourth shows none, reports the win and lowers
    // countStartedFlag.
    CountdownTick last = countdownTick(countdown, 1);
    EXPECT_EQ(last.kind, CountdownTick::Kind::won);
    EXPECT_FALSE(last.showDigit);
    EXPECT_EQ(countdown.countStartedFlag, 0);
}

TEST(Countdown, CalledOffStartsAgainFromThree) {
    Countdown countdown;
    EXPECT_EQ(countdownTick(countdown, 0).kind, CountdownTick::Kind::nothing) << "nothing at rest";
    countdownTick(countdown, 1);
    countdownTick(countdown, 1);
    CountdownTick off = countdownTick(countdown, 0);
    EXPECT_EQ(off.kind, CountdownTick::Kind::calledOff);
    EXPECT_TRUE(off.restorePlay);
    // Calling off puts back the starting values, so the next count starts the sound again and
    // shows 3 instead of going on from 1.
    EXPECT_EQ(countdown.value, 3);
    EXPECT_EQ(countdown.tickFlag, 1);
    EXPECT_EQ(countdownTick(countdown, 0).kind, CountdownTick::Kind::nothing) << "called off once";

    CountdownTick again = countdownTick(countdown, 1);
    EXPECT_TRUE(again.startTickSound);
    EXPECT_EQ(again.showDigit, 3);
}

TEST(Countdown, APauseKeepsTheValueAndACallOffAfterItRestoresNothing) {
    Countdown countdown;
    countdownTick(countdown, 1);  // shows 3, value 2
    countdown.countStartedFlag = 0;  // what a pause does
    CountdownTick resumed = countdownTick(countdown, 1);
    EXPECT_EQ(resumed.showDigit, 2) << "goes on from its value";

    countdown.countStartedFlag = 0;
    // The call-off is still reported, but countStartedFlag is 0 here, so restorePlay stays false.
    // In the test above the flag was still 1 and play was restored.
    CountdownTick off = countdownTick(countdown, 0);
    EXPECT_EQ(off.kind, CountdownTick::Kind::calledOff);
    EXPECT_FALSE(off.restorePlay);
}

}  // namespace
}  // namespace game::rules
