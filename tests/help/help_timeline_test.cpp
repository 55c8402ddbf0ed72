// The sequencer that plays the help's and the hints' demonstrations: exact step times,
// cycles that never drift, steps kept for later cycles, restarts, and nothing left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/demos/timeline.h"
#include "game/kit/game_context.h"
#include "game/content_size.h"

namespace {

using namespace game::demos;

// Gives each test its own directory, named after its suite and test, and wipes it first so that
// files from an earlier run cannot affect this one. It has to be called while a test is running,
// since current_test_info() is null otherwise.
std::filesystem::path freshDirectory() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("brimble-timeline-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Documents and temp lie inside the test's directory, so freshDirectory() clears them as well. The
// fixed seed keeps runs repeatable.
engine::EngineOptions headlessOptions(const std::filesystem::path& dir) {
    engine::EngineOptions options;
    options.headless = true;
    options.assetDir = dir;
    options.documentsDir = dir / "documents";
    options.tempDir = dir / "temp";
    options.seed = 1;
    options.contentSize = game::kContentSize;
    return options;
}

// Member order matters: each member is built from those above it and destroyed before them, so the
// box, scope, context and Ui go before the engine they use.
class SequencerTest : public ::testing::Test {
protected:
    std::filesystem::path dir = freshDirectory();
    engine::Engine engine{headlessOptions(dir)};
    engine::Ui ui{engine};
    game::GameContext ctx{engine, ui};
    engine::Scope scope{engine};
    engine::RectPtr box = engine.newRect(engine.stage(), 0, 0, 10, 10, {1, 0, 0, 1});
    std::vector<double> calls;

    Actors actors() { return {{"box", box}}; }
    // Logs the virtual clock at the moment the step fires. The tests compare these readings with
    // the due times themselves, not with frame boundaries.
    Step record(double atMs) {
        return callAt(atMs, [this](Sequencer&) { calls.push_back(engine.nowMs()); });
    }
    // Steps whole frames, so the clock may end up to a frame past `ms`. The small tolerance keeps
    // rounding in the summed frame times from costing an extra step.
    void runUntil(double ms) {
        while (engine.nowMs() < ms - 1e-6) engine.step();
    }
};

TEST_F(SequencerTest, StepsFireAtTheirCycleTimesAndCyclesNeverDrift) {
    // 370 ms is not a whole number of frames: a cycle that restarted from the frame on which
    // it ended would slip a little every time.
    Sequencer demo(ctx, scope, {370, {record(0), record(125)}}, actors());
    demo.start(50);
    // This ends at 3950 ms. The eleventh cycle starts at 3750 and its second step is due at 3875,
    // while the twelfth would start at 4120: 11 cycles of 2 steps make 22 calls.
    runUntil(50 + 370 * 10 + 200);
    ASSERT_EQ(calls.size(), 22u);
    for (std::size_t cycle = 0; cycle < 11; ++cycle) {
        EXPECT_DOUBLE_EQ(calls[2 * cycle], 50 + 370.0 * cycle) << "cycle " << cycle;
        EXPECT_DOUBLE_EQ(calls[2 * cycle + 1], 50 + 370.0 * cycle + 125) << "cycle " << cycle;
    }
    EXPECT_EQ(demo.cyclesStarted(), 11);
}

TEST_F(SequencerTest, MoveStartsWhenItsStepIsDueAndArrivesOnTime) {
    // Due at 110 ms, inside a frame: the move counts from 110 ms, not from the frame's start.
    Sequencer demo(ctx, scope, {10000, {place(0, "box", 0, 40), moveTo(110, "box", 300, 40, 300)}}, actors());
    demo.start();
    runUntil(250);
    // At 250 ms the move has run 140 of its 300 ms, so x is 140. Counting from the frame's start
    // would give a larger x.
    EXPECT_NEAR(box->x, 300 * (250 - 110) / 300.0, 0.01);
    EXPECT_FLOAT_EQ(box->y, 40);
    runUntil(420);
    EXPECT_FLOAT_EQ(box->x, 300);
}

TEST_F(SequencerTest, ShowHideAndPlaceActOnTheNamedActor) {
    Sequencer demo(ctx, scope, {1000, {hide(100, "box"), place(200, "box", 12, 34), show(300, "box")}}, actors());
    demo.start();
    runUntil(150);
    EXPECT_FALSE(box->isVisible);
    runUntil(250);
    EXPECT_FLOAT_EQ(box->x, 12);
    EXPECT_FLOAT_EQ(box->y, 34);
    // Placing a hidden actor moves it without showing it again.
    EXPECT_FALSE(box->isVisible);
    runUntil(350);
    EXPECT_TRUE(box->isVisible);
}

TEST_F(SequencerTest, LaterCycleStepsAreSkippedInTheFirstCycleOnly) {
    Sequencer demo(ctx, scope, {1000, {laterCycles(record(500))}}, actors());
    demo.start();
    runUntil(900);
    EXPECT_TRUE(calls.empty());
    // The cycles start at 0, 1000, 2000 and 3000 ms; the step at 500 is skipped in the first and
    // fires in the other three.
    runUntil(3600);
    EXPECT_EQ(calls, (std::vector<double>{1500, 2500, 3500}));
}

TEST_F(SequencerTest, StartingAgainBeginsAfreshAndKeepsCounting) {
    Sequencer demo(ctx, scope, {1000, {laterCycles(record(200)), moveTo(0, "box", 100, 0, 800)}}, actors());
    demo.start();
    runUntil(400);
    const float stoppedAt = box->x;
    demo.start(100);  // the move in flight stops where it is
    // The new run's first cycle starts at 400 + 100 = 500 ms, so its own move has not yet changed
    // x here.
    runUntil(500);
    EXPECT_FLOAT_EQ(box->x, stoppedAt);
    // The new run's first cycle is the sequencer's second, so its later-cycle step plays.
    runUntil(750);
    // 700 is the new start at 500 plus the step's 200 ms.
    EXPECT_EQ(calls, (std::vector<double>{700}));
    EXPECT_EQ(demo.cyclesStarted(), 2);
}

TEST_F(SequencerTest, StopOrTheScopeLeavesNothingRunning) {
    for (bool throughScope : {false, true}) {
        SCOPED_TRACE(throughScope ? "scope cancel" : "stop");
        Sequencer demo(ctx, scope, {1000, {moveTo(0, "box", 100, 0, 900), record(300)}}, actors());
        demo.start();
        // A timer made directly on the sequencer, outside its steps, must end with the rest.
        demo.every(10, 0, [] {});
        runUntil(engine.nowMs() + 200);
        // Without work in flight here, the zero counts below would prove nothing.
        ASSERT_GT(engine.timers().pendingCount(), 0u);
        ASSERT_GT(engine.transitions().runningCount(), 0u);
        if (throughScope) {
            scope.cancelTimersAndTransitions();
        } else {
            demo.stop();
        }
        EXPECT_EQ(engine.timers().pendingCount(), 0u);
        EXPECT_EQ(engine.transitions().runningCount(), 0u);
        EXPECT_EQ(scope.pendingTimers(), 0u);
        EXPECT_EQ(scope.runningTransitions(), 0u);
        calls.clear();
        // Two full cycles' time, so a surviving step at 300 ms would show up in `calls`.
        runUntil(engine.nowMs() + 2000);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(SequencerTest, RepeatingTimerTicksItsCountThenEnds) {
    int ticks = 0;
    // The cycle is far longer than the test, so the step at 0 runs once and no second repeating
    // timer adds to `ticks`.
    Sequencer demo(ctx, scope, {100000, {callAt(0, [&](Sequencer& self) { self.every(10, 180, [&] { ++ticks; }); })}},
                   actors());
    demo.start();
    runUntil(1000);
    EXPECT_EQ(ticks, 100);  // fired at 10, 20, ... 1000 ms
    runUntil(3000);
    // The 180th tick falls at 1800 ms; the time after it would reveal extra ticks.
    EXPECT_EQ(ticks, 180);
}

}  // namespace
