/*
 * Starts timers, a transition and physics bodies through scopes and checks that ending a scope
 * ends its own work and nothing else. Two scopes share one engine, so the second serves as the
 * control.
 */
#include <gtest/gtest.h>

#include "engine/core/scope.h"
#include "engine_fixture.h"

namespace {

// A 10 by 10 square around the origin, matching the rectangles it is attached to.
engine::BodySpec box() {
    engine::BodySpec desc;
    engine::BodyPart part;
    part.polygon = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    desc.parts.push_back(part);
    return desc;
}

}  // namespace

using ScopeTest = enginetest::EngineTest;

TEST_F(ScopeTest, CancelAllStopsEverythingStartedThroughIt) {
    engine::Scope scope(eng());
    engine::Scope other(eng());
    int fired = 0, otherFired = 0, completions = 0;
    auto object = eng().newRect(eng().stage(), 100, 100, 10, 10, {1, 0, 0, 1});
    auto otherObject = eng().newRect(eng().stage(), 200, 100, 10, 10, {1, 0, 0, 1});
    scope.timer(100, [&](engine::TimerEvent&) { ++fired; }, 0);
    scope.timer(5000, [&](engine::TimerEvent&) { ++fired; });
    other.timer(100, [&](engine::TimerEvent&) { ++otherFired; }, 0);
    engine::TweenSpec desc;
    desc.x = 300;
    desc.timeMs = 1000;
    desc.onComplete = [&] { ++completions; };
    scope.transition(object, desc);
    auto body = scope.body(object, box());
    auto otherBody = other.body(otherObject, box());
    steps(12);  // 200 ms
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(scope.pendingTimers(), 2u);
    EXPECT_EQ(scope.runningTransitions(), 1u);

    scope.cancelAll();
    // Runs on to 2200 ms, past the transition's end at 1000 ms. The 5000 ms timer would not be due
    // even then, so its cancelling shows only in `pendingTimers`.
    steps(120);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(scope.pendingTimers(), 0u);
    EXPECT_EQ(scope.runningTransitions(), 0u);
    EXPECT_FALSE(eng().physics().exists(body));
    EXPECT_TRUE(eng().physics().exists(otherBody)) << "another scope's work goes on";
    // One tick per 100 ms over 132 steps, or 2200 ms.
    EXPECT_EQ(otherFired, 22);
}

TEST_F(ScopeTest, DestroyingTheScopeCancelsToo) {
    int fired = 0;
    {
        engine::Scope scope(eng());
        scope.timer(10, [&](engine::TimerEvent&) { ++fired; }, 0);
    }
    steps(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(eng().timers().pendingCount(), 0u);
}

TEST_F(ScopeTest, LongRunningScopeForgetsFinishedWork) {
    engine::Scope scope(eng());
    int fired = 0;
    for (int i = 0; i < 500; ++i) {
        // A 1 ms timer falls due within the single step that follows, so each round leaves one
        // finished handle to forget.
        scope.timer(1, [&](engine::TimerEvent&) { ++fired; });
        steps(1);
    }
    EXPECT_EQ(fired, 500);
    EXPECT_EQ(scope.pendingTimers(), 0u);
    scope.cancelAll();  // only live handles are left to cancel
}
