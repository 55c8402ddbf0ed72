// The four hint scenes: their demonstrations, the level-1 page turn, and the button that
// opens the level at any moment with nothing of the hint left running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "help/scene_probe.h"
#include "engine/base/timers.h"
#include "engine/core/scene.h"
#include "engine/scene/transitions.h"

namespace {

using probe::json;

// Where the sweeping block stands after `ticks` moves: 4 units each from 80, turning round
// at 80 and at 240.
float sweptX(int ticks) {
    // Each position is a small whole number, which a float holds exactly, so the results can be
    // compared with EXPECT_EQ.
    float x = 80, step = 4;
    for (int tick = 0; tick < ticks; ++tick) {
        // The direction is chosen before the move, so the block reaches each end exactly and
        // leaves it on the next tick: tick 40 gives 240, tick 41 gives 236.
        if (x <= 80) step = 4;
        if (x >= 240) step = -4;
        x += step;
    }
    return x;
}

harness::HeadlessGame::Options sceneOptions(const std::string& scene) {
    harness::HeadlessGame::Options options;
    options.scene = scene;
    return options;
}

// Takes the time of the first "scene" trace event with that name. The tests add their
// demonstration's start delay to it. When there is no such event the test is marked failed but
// goes on with 0, so later mismatches may only follow from that.
double builtAt(harness::HeadlessGame& game, const std::string& scene) {
    for (const auto& event : game.trace("scene")) {
        if (event["name"] == scene) return event["timeMs"].get<double>();
    }
    ADD_FAILURE() << scene << " was never opened";
    return 0;
}

// What one hint scene should contain. `hint` is the scene to open and also the generated test's
// name, so it must be unique and made of characters GoogleTest allows in names.
struct Look {
    std::string hint;
    std::vector<probe::TextLine> lines;
    std::vector<probe::ImageLook> images;
    std::vector<probe::ButtonLook> buttons;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as Look. Failures then print the scene's name instead of raw bytes.
void PrintTo(const Look& look, std::ostream* out) { *out << look.hint; }

// Looks shared by several hints, kept in one place so that a change of size or file is made once.
// An image gives its name, file, width and height.
const probe::ImageLook kHand{"hand", "hand.png", 62, 82};
const probe::ImageLook kBasePiece{"basePiece", "1.png", 56, 49};
const probe::ImageLook kTopPiece{"topPiece", "3rd.png", 34, 30};
// The button is 164 by 42 at rest and 156 by 42 while held, centred at (160, 405).
const probe::ButtonLook kTapToContinue{"tapToContinue", "tap-to-continue.png", 164, 42, 156, 42, 160, 405};

class HintLook : public ::testing::TestWithParam<Look> {};

// Texts and images are looked up in the scene's tree, where hidden objects count too, so they can
// be checked before the demonstration has played. The banner and buttons are read from the state
// dump, which needs the scene to have run for a while.
TEST_P(HintLook, ShowsItsTextsImagesButtonsAndTheBannerAboveThem) {
    const Look& look = GetParam();
    harness::HeadlessGame game{sceneOptions(look.hint)};
    // The reference is used only before the clock runs on; the scene at the end is checked by
    // name.
    engine::Scene& hint = *game.engine().scenes().current();
    probe::expectTextLines(game, hint, look.lines);
    probe::expectImages(hint, look.images);
    // Late enough that each hand has been brought to the front of the scene's content once.
    probe::runTo(game, 3600);
    probe::expectBannerOnTop(game);
    probe::expectButtons(game, look.buttons);
    // The button check presses and cancels each button on the screen; the hint must still be the
    // current scene afterwards.
    EXPECT_EQ(game.engine().scenes().currentName(), look.hint);
}

// Text is matched exactly, so the leading and trailing spaces count. In level1Hint an x of 480 is
// the middle of page 2, one 320-unit page to the right of page 1's middle at 160. A button there,
// such as hintPrev, is checked at rest only, because it cannot be touched off the screen.
INSTANTIATE_TEST_SUITE_P(
    Hints, HintLook,
    ::testing::Values(
        Look{"level1Hint",
             {{"Drag the shape on floor and make the stack ", 160, 330},
              {" with balance. Stack up to top red line. Shape ", 160, 345},
              {" can't move below the bottom red line.", 160, 360},
              {"Shape will drop automatically after 5 sec", 480, 340}},
             {{"firstPiece", "1st.png", 47, 42},
              {"secondPiece", "3rd.png", 34, 30},
              kHand,
              {"piece", "2n.png", 47, 42},
              {"countDigit", "count5.png", 58, 94}},
             {{"hintBack", "helpBack.png", 54, 46, 50, 46, 45, 40},
              {"hintNext", "helpNext.png", 74, 34, 70, 34, 160, 407},
              {"hintPrev", "prev.png", 74, 34, 70, 34, 480, 407}}},
        Look{"level2Hint",
             {{"Two consecutive blue squares will be ", 160, 330}, {" removed automatically.", 160, 345}},
             {{"firstSquare", "1.png", 56, 49}, {"secondSquare", "1.png", 56, 49}, kHand},
             {kTapToContinue}},
        Look{"level5Hint",
             {{"Watch out for moving Objects. ", 160, 320},
              {"Start stacking & once your stack ", 160, 335},
              {"gets to the bottom red line, simply ", 160, 350},
              {"click on moving object to have it fall.", 160, 365}},
             {kBasePiece, kTopPiece, {"block", "2.png", 57, 39}, kHand},
             {kTapToContinue}},
        Look{"level12Hint",
             {{"Throw away the bomb from the stack ", 160, 330},
              {" otherwise it will explode your ", 160, 345},
              {" some of the stack.", 160, 360}},
             {kBasePiece, kTopPiece, {"bomb", "fireObject.png", 45, 75}, {"blast", "explosion.png", 68, 54}},
             {kTapToContinue}}),
    [](const auto& info) { return info.param.hint; });

// One way out of a hint: the scene to open, the button to tap and the level that must then be
// current.
struct Exit {
    std::string hint;
    std::string button;
    std::string level;
    bool turnPageFirst = false;  // level 1 only: leave from page 2
};

void PrintTo(const Exit& exit, std::ostream* out) {
    *out << exit.hint << (exit.turnPageFirst ? " from page 2" : "") << " by " << exit.button;
}

class HintExit : public ::testing::TestWithParam<Exit> {};

// Work that belongs to neither scene is counted before the tap. Afterwards the engine's totals
// must equal that count plus the level's own, so a timer or transition left by the hint shows up
// even if it no longer belongs to the hint's scope.
TEST_P(HintExit, TheButtonOpensTheLevelAtAnyMomentAndNothingOfTheHintRunsOn) {
    const Exit& exit = GetParam();
    // With turnPageFirst the release comes at 350 ms, so the tap at 400 lands while the page is
    // still turning. The later moments fall well inside the demonstrations.
    for (double moment : {400.0, 2250.0, 7000.0}) {
        SCOPED_TRACE("at " + std::to_string(moment) + " ms");
        // A new game for each moment, since the tap leaves the hint for good.
        harness::HeadlessGame game{sceneOptions(exit.hint)};
        if (exit.turnPageFirst) probe::releaseButtonAt(game, 350, "hintNext");
        probe::runTo(game, moment);
        // The pointer is used again after the level opens, which works only while the hint is
        // still fading out. Don't step the clock between the tap and the checks on it.
        engine::Scene* hint = game.engine().scenes().current();
        ASSERT_EQ(hint->sceneName(), exit.hint);
        // For example, 7 pending timers with 5 in the hint's scope leave 2 for others. If the
        // level then starts 3, the total after the tap must be 5.
        const std::size_t othersTimers = game.engine().timers().pendingCount() - hint->scope().pendingTimers();
        const std::size_t othersMoves = game.engine().transitions().runningCount() - hint->scope().runningTransitions();

        probe::tapButton(game, exit.button);
        EXPECT_EQ(game.engine().scenes().currentName(), exit.level);
        // The hint is still fading out; whatever runs now is the level's own.
        engine::Scene* level = game.engine().scenes().current();
        EXPECT_EQ(hint->scope().pendingTimers(), 0u);
        EXPECT_EQ(hint->scope().runningTransitions(), 0u);
        EXPECT_EQ(game.engine().timers().pendingCount(), othersTimers + level->scope().pendingTimers());
        EXPECT_EQ(game.engine().transitions().runningCount(), othersMoves + level->scope().runningTransitions());
        // Looks at the latest sound only, so the click must also be the last sound traced by then.
        EXPECT_EQ(game.trace("sound").back().value("file", ""), "button_click.mp3");
    }
}

INSTANTIATE_TEST_SUITE_P(Hints, HintExit,
                         ::testing::Values(Exit{"level1Hint", "hintBack", "balance_level1"},
                                           Exit{"level1Hint", "hintBack", "balance_level1", true},
                                           Exit{"level2Hint", "tapToContinue", "balance_level2"},
                                           Exit{"level5Hint", "tapToContinue", "balance_level5"},
                                           Exit{"level12Hint", "tapToContinue", "balance_level12"}),
                         [](const auto& info) {
                             // The suffix tells the two level1Hint cases apart; GoogleTest needs a
                             // different name for each parameter.
                             return info.param.hint + (info.param.turnPageFirst ? "FromPage2" : "");
                         });

TEST(Level5Hint, TheSweepingBlockIsTakenAwayWhenTheLevelOpens) {
    harness::HeadlessGame game{sceneOptions("level5Hint")};
    // The block sweeps from 400 to 2200 ms into the cycle, so the tap comes in mid-sweep.
    probe::runTo(game, 1000);
    ASSERT_FALSE(probe::shown(game, "block").is_null());
    probe::tapButton(game, "tapToContinue");
    // The whole state dump is searched, so a block left anywhere on the stage would be found, not
    // just one in the hint.
    EXPECT_TRUE(probe::shown(game, "block").is_null());
}

TEST(Level2Hint, StacksTwoBlueSquaresAndRemovesThemWithTheSoundFromTheSecondCycleOn) {
    harness::HeadlessGame game{sceneOptions("level2Hint")};
    // The demonstration's first cycle starts 10 ms after the scene is built; the times below count
    // from there.
    const double cycle = builtAt(game, "level2Hint") + 10;
    const double cycleMs = 9550;
    // Positions are checked where the virtual clock stands (frames of 1/60 s), so the moves
    // are compared with where they should be at that very moment.
    probe::runTo(game, cycle + 1000);
    probe::expectAt(game, "firstSquare", 160, 120);
    probe::expectHidden(game, "secondSquare");
    probe::expectAt(game, "hand", 180, 170);
    probe::runTo(game, cycle + 2750);
    // The drag starts at 2000 ms and lasts 1500, from (160, 120) to (140, 215). If the clock stood
    // at exactly 2750, `along` would be 0.5 and the square at (150, 167.5).
    const double along = (probe::now(game) - cycle - 2000) / 1500;
    probe::expectAt(game, "firstSquare", 160 - 20 * along, 120 + 95 * along);
    // This is 50 ms into the second cycle: the finished stack is still standing, and the first
    // cycle has passed without a removal sound.
    probe::runTo(game, cycle + 9600);
    probe::expectAt(game, "secondSquare", 140, 225);
    probe::expectHidden(game, "hand");
    EXPECT_TRUE(probe::soundTimes(game, "shape_removed.mp3").empty());
    probe::runTo(game, cycle + cycleMs + 510);
    probe::expectHidden(game, "firstSquare");
    probe::expectHidden(game, "secondSquare");
    // Far enough for the fourth cycle's removal. The first cycle has none, so three sounds are
    // expected, 9550 ms apart, at 10050, 19600 and 29150 ms after the first cycle's start.
    probe::runTo(game, cycle + 3 * cycleMs + 600);
    EXPECT_EQ(probe::soundTimes(game, "shape_removed.mp3"),
              (std::vector<double>{cycle + cycleMs + 500, cycle + 2 * cycleMs + 500, cycle + 3 * cycleMs + 500}));
}

TEST(Level1Hint, TurningThePageKeepsBackInItsCornerAndRestartsTheCountDown) {
    harness::HeadlessGame game{sceneOptions("level1Hint")};
    probe::runTo(game, 900);
    probe::expectAt(game, "firstPiece", 160, 120);  // page 1's demonstration runs from the start
    EXPECT_TRUE(probe::shown(game, "hintNext")["isActive"].get<bool>());

    // The release is handled while the clock reads 1000, which is why the key frames below count
    // from 1000.
    probe::releaseButtonAt(game, 1000, "hintNext");
    probe::runTo(game, 1500);
    // Both page buttons are inactive during the turn.
    EXPECT_FALSE(probe::shown(game, "hintNext")["isActive"].get<bool>());
    EXPECT_FALSE(probe::shown(game, "hintPrev")["isActive"].get<bool>());
    EXPECT_TRUE(probe::shown(game, "hintBack")["isActive"].get<bool>());  // the level opens at any moment
    probe::runTo(game, 2000);
    probe::expectAt(game, "hintBack", 45, 40);
    // hintPrev stood at 480 on the strip; turning one page brings it 320 units left, while
    // hintBack does not ride along.
    probe::expectAt(game, "hintPrev", 160, 407);
    EXPECT_TRUE(probe::shown(game, "hintPrev")["isActive"].get<bool>());
    EXPECT_FALSE(probe::shown(game, "hintNext")["isActive"].get<bool>());
    // The digits change once a second: 5 is showing at 1500 ms after the turn and 3 at 3500. By
    // 6500 the count is over, and the piece is then seen on its way down.
    probe::expectKeyFrames(game, 1000,
                           {{1500, "countDigit", {{160, 240}}, "count5.png"},
                            {3500, "countDigit", {{160, 240}}, "count3.png"},
                            {6500, "countDigit", {}},
                            {7250, "piece", {{160, 195.5f}}}});

    // Back to page 1 in the middle of a count, and forth again: the count starts over from 5.
    probe::releaseButtonAt(game, 10000, "hintPrev");
    probe::runTo(game, 11000);
    probe::expectAt(game, "hintBack", 45, 40);
    EXPECT_TRUE(probe::shown(game, "hintNext")["isActive"].get<bool>());
    probe::releaseButtonAt(game, 11500, "hintNext");
    // Measured from the second turn. No digit shows at 1000 ms, so the old count is gone, and the
    // new one begins with 5.
    probe::expectKeyFrames(game, 11500,
                           {{1000, "countDigit", {}},
                            {1500, "countDigit", {{160, 240}}, "count5.png"},
                            {2500, "countDigit", {{160, 240}}, "count4.png"}});
}

TEST(Level5Hint, TheBlockSweepsUntilTheHandTapsItThenFallsOntoTheStack) {
    harness::HeadlessGame game{sceneOptions("level5Hint")};
    const double cycle = builtAt(game, "level5Hint") + 10;
    probe::runTo(game, cycle + 350);
    probe::expectAt(game, "basePiece", 160, 268);
    probe::expectAt(game, "topPiece", 160, 231);
    // The hand rises from below the screen over 2222 ms; the block sweeps from 400 ms into the
    // cycle, every 10 ms, 180 times: it turns at the right end at 800 ms, at the left at
    // 1200 ms, and ends in the middle at 2200 ms.
    for (double atMs : {405.0, 805.0, 1000.0, 1111.0, 1205.0, 1605.0, 2215.0}) {
        probe::runTo(game, cycle + atMs);
        // The first tick comes 10 ms after the sweep starts, and the count stops at 180. The 1e-9
        // keeps a clock reading just under a tick's time through rounding from losing that tick.
        // At exactly 1111 ms, 711 / 10 gives 71 ticks: 40 to the right end and 31 back, so x is
        // 240 - 124 = 116.
        const int ticks = std::min(180, static_cast<int>(std::floor((probe::now(game) - cycle - 400) / 10 + 1e-9)));
        SCOPED_TRACE(std::to_string(ticks) + " ticks");
        probe::expectAt(game, "block", sweptX(ticks), 160);
        // Capped at 1, so the hand would be expected to stay at (180, 210) once its 2222 ms are
        // over.
        const double along = std::min(1.0, (probe::now(game) - cycle) / 2222);
        probe::expectAt(game, "hand", 160 + 20 * along, 560 - 350 * along);
    }
    // These pin the helper itself, since the loop above relies on it. 160 ticks make two full
    // sweeps back to 80, and the last 20 add 80 units, which gives 160.
    EXPECT_EQ(sweptX(40), 240);
    EXPECT_EQ(sweptX(80), 80);
    EXPECT_EQ(sweptX(180), 160);
    // 10 ms after the hand arrives the block falls onto the stack; 300 ms later the hand goes.
    probe::runTo(game, cycle + 2240);
    probe::expectAt(game, "hand", 180, 210);
    probe::runTo(game, cycle + 2632);
    // The fall starts at 2232 ms and covers 39 units in 800 ms. At 2632 it is halfway, at 179.5.
    probe::expectAt(game, "block", 160, 160 + 39 * (probe::now(game) - cycle - 2232) / 800);
    probe::expectHidden(game, "hand");
    probe::runTo(game, cycle + 3040);
    // The fall ended at 3032 ms, which is also when the next cycle starts. The block rests at 199
    // because its new sweep is still 400 ms away.
    probe::expectAt(game, "block", 160, 199);
    // The next cycle has begun: the hand rises again from below the screen.
    const double along = (probe::now(game) - cycle - 3032) / 2222;
    probe::expectAt(game, "hand", 160 + 20 * along, 560 - 350 * along);
}

TEST(Level12Hint, TheBombDropsOntoTheStackAndBlowsTheTopPieceAway) {
    harness::HeadlessGame game{sceneOptions("level12Hint")};
    // The first bomb appears 2000 ms after the scene is built, and the rounds count from that
    // moment.
    const double cycle = builtAt(game, "level12Hint") + 2000;
    probe::runTo(game, cycle - 100);
    probe::expectHidden(game, "bomb");
    probe::expectHidden(game, "blast");
    probe::expectAt(game, "topPiece", 160, 231);
    // The second round shows that the cycle repeats every 3000 ms and that the top piece is back
    // in place for it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        // Key frames must be in time order, because the clock only moves forward. The bomb falls
        // 60 units in 1000 ms, so it is at 150 halfway. The blast replaces the bomb and the top
        // piece at 1500 and is gone by 2000; the piece returns between 2450 and 2500. Each of
        // these times is a whole number of 1/60 s steps, 500 ms being 30, so the exact positions
        // can be expected.
        probe::expectKeyFrames(game, cycle + 3000 * round,
                               {{0, "bomb", {{160, 120}}},
                                {500, "bomb", {{160, 150}}},
                                {1000, "bomb", {{160, 180}}},
                                {1450, "blast", {}},
                                {1500, "blast", {{160, 202}}},
                                {1500, "bomb", {}},
                                {1500, "topPiece", {}},
                                {2000, "blast", {}},
                                {2450, "topPiece", {}},
                                {2500, "topPiece", {{160, 231}}}});
    }
}

}  // namespace
