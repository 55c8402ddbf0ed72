/*
 * Checks moves of display objects by setting the clock by hand. to() registers a move with its
 * target values, time and delay, and advanceTo() then takes the object along and runs the
 * completions. The starting values are read when the delay ends, not when to() is called, so
 * changes made in between count. A move that is cancelled, or whose object leaves the stage or is
 * destroyed, ends without its completion. The last test pins the start and the end to exact steps
 * of the 60-a-second clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/display.h"
#include "engine/scene/transitions.h"

using engine::Transitions;
using engine::TweenSpec;

namespace {

// The new object is in the parent as well as in the returned pointer, so a test that wants it
// destroyed has to let go of both.
std::shared_ptr<engine::Image> image(engine::Group& parent, float x, float y) {
    auto i = std::make_shared<engine::Image>();
    i->x = x;
    i->y = y;
    parent.insert(i);
    return i;
}

}  // namespace

TEST(Transitions, MoveAllFourPropertiesAfterTheDelayThenComplete) {
    auto stage = engine::Group::createStage();
    auto object = image(*stage, 0, 100);
    object->alpha = 1;
    Transitions transitions;
    int completions = 0;
    TweenSpec desc;
    desc.x = 100;
    desc.alpha = 0;
    desc.rotation = 90;
    desc.timeMs = 1000;
    desc.delayMs = 500;
    desc.onComplete = [&] { ++completions; };
    auto id = transitions.to(object, desc);

    object->x = 20;  // moved before the delay ends: the move starts from here
    transitions.advanceTo(400);
    EXPECT_FLOAT_EQ(object->x, 20);
    // The delay ended at 500, so 500 of the 1000 ms have passed: x is halfway from 20 to 100,
    // which is 60.
    transitions.advanceTo(1000);  // halfway
    EXPECT_FLOAT_EQ(object->x, 60);
    EXPECT_FLOAT_EQ(object->alpha, 0.5f);
    EXPECT_FLOAT_EQ(object->rotation, 45);
    EXPECT_FLOAT_EQ(object->y, 100) << "y has no target and stays";
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(transitions.isRunning(id));
    // Well past the end at 1500. The values must stop at the targets, not run on beyond them.
    transitions.advanceTo(2000);
    EXPECT_FLOAT_EQ(object->x, 100);
    EXPECT_FLOAT_EQ(object->alpha, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(transitions.isRunning(id));
    // A further advance must not run the completion again.
    transitions.advanceTo(3000);
    EXPECT_EQ(completions, 1);
}

TEST(Transitions, CancelledOrRemovedTargetsEndWithoutCompletion) {
    struct Case {
        const char* name;
        // One flag is set in each case, and it picks what happens to the move at its halfway
        // point.
        bool cancel, removeTarget, removeParent, dropObject;
    };
    const Case cases[] = {{"cancelled", true, false, false, false},
                          {"target removed", false, true, false, false},
                          {"parent group removed", false, false, true, false},
                          {"object destroyed", false, false, false, true}};
    for (const auto& c : cases) {
        auto stage = engine::Group::createStage();
        auto group = engine::Group::create(stage.get());
        auto object = image(*group, 0, 0);
        Transitions transitions;
        int completions = 0;
        TweenSpec desc;
        desc.x = 100;
        desc.timeMs = 100;
        desc.onComplete = [&] { ++completions; };
        auto id = transitions.to(object, desc);
        // Halfway through 100 ms, so x is 50. The check at the end expects that value still, which
        // shows that nothing moved the object afterwards.
        transitions.advanceTo(50);
        if (c.cancel) {
            EXPECT_TRUE(transitions.cancel(id));
            EXPECT_FALSE(transitions.cancel(id)) << "idempotent";
        }
        if (c.removeTarget) object->removeSelf();
        // The object itself stays in its group; the move must notice that the group is no longer
        // on the stage.
        if (c.removeParent) group->removeSelf();
        if (c.dropObject) {
            // Removing it from the group is not enough, as this test holds it too. Only after both
            // lines can it be destroyed.
            group->removeAll();
            object.reset();
        }
        transitions.advanceTo(500);
        EXPECT_EQ(completions, 0) << c.name;
        EXPECT_FALSE(transitions.isRunning(id)) << c.name;
        EXPECT_EQ(transitions.runningCount(), 0u) << c.name;
        // Empty in the last case, where no object is left to look at.
        if (object) {
            EXPECT_FLOAT_EQ(object->x, 50) << c.name << ": stays where it was stopped";
        }
    }
}

TEST(Transitions, CompletionsRunInStartOrderAndMayStartOrCancelOthers) {
    auto stage = engine::Group::createStage();
    auto a = image(*stage, 0, 0);
    auto b = image(*stage, 0, 0);
    Transitions transitions;
    std::vector<int> order;
    // Captured by the first completion but filled in only after the second move is started, which
    // is before any completion can run.
    engine::TransitionId second = 0;
    TweenSpec first;
    first.x = 10;
    first.timeMs = 100;
    first.onComplete = [&] {
        order.push_back(1);
        // Both moves end at 100 ms, and completions run in start order, so this comes before the
        // second one's and 2 is missing from the order below.
        transitions.cancel(second);  // finished in the same step: no completion now
        TweenSpec chained;
        chained.y = 50;
        chained.timeMs = 100;
        chained.onComplete = [&] { order.push_back(3); };
        // Started from inside a completion at 100 ms, so it must count from there: 25 of 50 at 150
        // ms, done at 200.
        transitions.to(a, chained);
    };
    TweenSpec other;
    other.x = 10;
    other.timeMs = 100;
    other.onComplete = [&] { order.push_back(2); };
    transitions.to(a, first);
    second = transitions.to(b, other);
    transitions.advanceTo(100);
    EXPECT_EQ(order, std::vector<int>{1});
    transitions.advanceTo(150);
    EXPECT_FLOAT_EQ(a->y, 25) << "the chained move starts when the first completed";
    transitions.advanceTo(200);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(Transitions, ZeroTimeJumpsToTheTargetOnTheNextAdvance) {
    auto stage = engine::Group::createStage();
    auto object = image(*stage, 5, 5);
    Transitions transitions;
    bool done = false;
    TweenSpec desc;
    desc.x = 80;
    // With no time to divide by, there is no point in between: the next advance goes straight from
    // 5 to 80 and completes.
    desc.timeMs = 0;
    desc.onComplete = [&] { done = true; };
    transitions.to(object, desc);
    transitions.advanceTo(1);
    EXPECT_FLOAT_EQ(object->x, 80);
    EXPECT_TRUE(done);
}

// The fixed step reads thirds of a millisecond. A move started after any step begins in
// the step its delay ends in, taking the object from where it is then, and completes in
// the step its time ends in.
TEST(Transitions, BeginAndCompleteInTheStepsTheyFallDueOnTheStepClock) {
    for (const double delayMs : {50.0, 1500.0}) {
        // 3 steps for 50 ms and 90 for 1500.
        const int delaySteps = static_cast<int>(delayMs * 60 / 1000);
        const int timeSteps = 6;  // 100 ms
        for (int startStep = 1; startStep <= 240; ++startStep) {
            auto stage = engine::Group::createStage();
            auto object = image(*stage, 0, 0);
            Transitions transitions;
            int step = 0;
            int completedIn = 0;
            // Counted before the clock moves, so the completion records the step it runs in.
            auto advance = [&] { transitions.advanceTo(++step * 1000.0 / 60.0); };
            while (step < startStep) advance();
            TweenSpec desc;
            desc.x = 60;
            desc.timeMs = 100;
            desc.delayMs = delayMs;
            desc.onComplete = [&] { completedIn = step; };
            transitions.to(object, desc);
            const int beginStep = startStep + delaySteps;
            // Goes one step beyond the begin. In the begin step the object stands at that step's
            // number, which the move takes as its start; in the next step the move overwrites the
            // value set by hand.
            while (step < beginStep + 1) {  // the object is moved by hand until the move takes it
                object->x = static_cast<float>(step + 1);
                advance();
            }
            const std::string where = std::to_string(delayMs) + " ms after step " + std::to_string(startStep);
            const float from = static_cast<float>(beginStep);
            // One of six steps is done. Started after step 1 with a 50 ms delay, the move begins
            // in step 4 from x 4, and step 5 gives 4 + 56 / 6 = 13.33. Beginning a step late would
            // leave x at 5.
            EXPECT_FLOAT_EQ(object->x, from + (60 - from) / timeSteps) << where << ": begins in step " << beginStep;
            while (step < beginStep + timeSteps + 1) advance();
            // The loop above ran one step past the expected end, so a completion a step late would
            // be recorded with its own number and fail here.
            EXPECT_EQ(completedIn, beginStep + timeSteps) << where;
            EXPECT_FLOAT_EQ(object->x, 60) << where;
        }
    }
}
