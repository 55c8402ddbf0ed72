/*
 * Checks when timers fire, by moving their clock by hand. Timers takes the time from advanceTo(),
 * given as an absolute number of milliseconds, and the callbacks that fall due run inside that
 * call. During a callback nowMs() reads the moment the timer was due, not the end of the step, so
 * a callback that records it shows the exact schedule even when one long step covers many firings.
 * The id from start() is the handle for pausing, resuming, cancelling and the payload. The last
 * two tests use the engine's 60 steps a second and require the exact step of each firing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/timers.h"

using engine::TimerEvent;
using engine::Timers;

namespace {

// Advances in the engine's fixed steps, as the frame does.
void runSteps(Timers& timers, int steps, int& stepCounter) {
    for (int i = 0; i < steps; ++i) {
        ++stepCounter;
        // The time is computed from the step count, not added up, so rounding does not build up
        // over thousands of steps. The caller keeps the counter between calls.
        timers.advanceTo(stepCounter * 1000.0 / 60.0);
    }
}

}  // namespace

TEST(Timers, FireInDueOrderWithTiesInCreationOrder) {
    Timers timers;
    std::vector<std::string> fired;
    // The name is captured by value, because the callback outlives the argument it was made from.
    auto note = [&](std::string name) { return [&fired, name](TimerEvent&) { fired.push_back(name); }; };
    timers.start(30, note("c30"));
    timers.start(10, note("a10"));
    timers.start(20, note("b20-first"));
    timers.start(20, note("b20-second"));
    // Started last but due first, so it must come out ahead of the four before it.
    timers.start(5, note("later-step"));
    timers.advanceTo(4);
    EXPECT_TRUE(fired.empty());
    timers.advanceTo(100);  // everything due inside one long step fires in due order
    EXPECT_EQ(fired, (std::vector<std::string>{"later-step", "a10", "b20-first", "b20-second", "c30"}));
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST(Timers, RepeatingTimerDoesNotDriftAndStopsAfterItsIterations) {
    struct Case {
        double intervalMs;
        // 0 repeats without end; any other number is the count of firings after which the timer is
        // gone.
        int iterations;
        double runMs;
        int expectedFirings;
    };
    // 50 ms on 16.67 ms steps never lines up with a step; counts must still be exact.
    const Case cases[] = {{50, 0, 10000, 200}, {100, 0, 60000, 600}, {1500, 0, 60000, 40}, {50, 7, 10000, 7},
                          {1000, 3, 2980, 2}};
    // The last case stops short of its iterations: the run ends at step 179, at 2983.33 ms, and
    // the third firing would be due at 3000.
    for (const auto& c : cases) {
        Timers timers;
        std::vector<double> times;
        int lastCount = 0;
        timers.start(c.intervalMs, [&](TimerEvent& e) {
            // Reads the due time, so 50 ms timers record 50, 100, 150 and so on, even where the
            // step ends later.
            times.push_back(timers.nowMs());
            lastCount = e.count;
        }, c.iterations);
        int steps = 0;
        while (steps * 1000.0 / 60.0 < c.runMs) runSteps(timers, 1, steps);
        // Stops the test on a wrong count, since the loop below checks each recorded time against
        // its place in the schedule.
        ASSERT_EQ(static_cast<int>(times.size()), c.expectedFirings) << c.intervalMs << " x" << c.iterations;
        EXPECT_EQ(lastCount, c.expectedFirings);
        for (std::size_t i = 0; i < times.size(); ++i) {  // fired exactly on its own schedule
            EXPECT_DOUBLE_EQ(times[i], c.intervalMs * static_cast<double>(i + 1));
        }
    }
}

TEST(Timers, PauseKeepsRemainingTimeAndResumeRestartsFromNow) {
    Timers timers;
    int fired = 0;
    auto id = timers.start(1000, [&](TimerEvent&) { ++fired; });
    timers.advanceTo(400);
    ASSERT_TRUE(timers.pause(id));
    // A second pause is refused and must leave the 600 ms alone.
    EXPECT_FALSE(timers.pause(id)) << "already paused";
    EXPECT_TRUE(timers.isPaused(id));
    EXPECT_TRUE(timers.isPending(id)) << "a paused timer is still pending";
    EXPECT_DOUBLE_EQ(timers.remainingMs(id), 600);
    // Time that passes during the pause does not use up what is left: 600 ms before, 600 ms after.
    timers.advanceTo(5000);
    EXPECT_EQ(fired, 0);
    EXPECT_DOUBLE_EQ(timers.remainingMs(id), 600);
    ASSERT_TRUE(timers.resume(id));
    EXPECT_FALSE(timers.resume(id));
    // Resumed at 5000 with 600 ms left, the timer is due at 5600. One millisecond earlier it must
    // still be silent.
    timers.advanceTo(5599);
    EXPECT_EQ(fired, 0);
    timers.advanceTo(5600);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timers.isPending(id));
    // -1 stands for a timer that is no longer pending, so it cannot be mistaken for one due now,
    // with 0 left.
    EXPECT_DOUBLE_EQ(timers.remainingMs(id), -1);
}

TEST(Timers, CancelIsIdempotentAndWorksFromInsideItsOwnCallback) {
    Timers timers;
    int fired = 0;
    // Declared before the start so that the callback can capture it. It is read only when the
    // callback runs, in advanceTo(), after the assignment.
    engine::TimerId id = 0;
    id = timers.start(10, [&](TimerEvent& e) {
        ++fired;
        if (e.count == 3) {
            // A repeating timer still counts as pending while its callback runs, so the first
            // cancel succeeds and the second finds nothing.
            EXPECT_TRUE(timers.cancel(id));
            EXPECT_FALSE(timers.cancel(id));
        }
    }, 0);
    timers.advanceTo(1000);  // would be 100 firings in one step without the cancel
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timers.isPending(id));
    // A finished id and kNoTimer are both answered with false rather than an error, so callers
    // need not check first.
    EXPECT_FALSE(timers.cancel(id));
    EXPECT_FALSE(timers.cancel(engine::kNoTimer));
    EXPECT_FALSE(timers.pause(id));
    EXPECT_EQ(timers.payload(id), nullptr);
}

TEST(Timers, CallbackMayCancelAnotherTimerDueInTheSameStep) {
    Timers timers;
    std::vector<int> fired;
    engine::TimerId second = 0;
    // Both are due at 10 ms and this one was created first, so it runs first. The other is already
    // due when it is cancelled, so the timers must look again before each callback and not work
    // through a list fixed at the start of the step.
    timers.start(10, [&](TimerEvent&) {
        fired.push_back(1);
        timers.cancel(second);
    });
    second = timers.start(10, [&](TimerEvent&) { fired.push_back(2); });
    timers.advanceTo(20);
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST(Timers, TimerStartedInACallbackIsScheduledFromTheMomentItFired) {
    Timers timers;
    std::vector<double> times;
    timers.start(10, [&](TimerEvent&) {
        // The outer timer fires at 10 ms, so the inner one is due at 25, not 15 ms after the long
        // step's end at 100.
        timers.start(15, [&](TimerEvent&) { times.push_back(timers.nowMs()); });
    });
    timers.advanceTo(100);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_DOUBLE_EQ(times[0], 25);
    // After the callbacks the clock still ends at the time asked for.
    EXPECT_DOUBLE_EQ(timers.nowMs(), 100);
}

TEST(Timers, PayloadIsTheTimersOwnWritableField) {
    Timers timers;
    std::vector<int> seen;
    auto id = timers.start(10, [&](TimerEvent& e) {
        // Cast to a reference, so the addition below changes the stored payload. A cast to int
        // would change a copy, and each firing would see the same number.
        int& value = std::any_cast<int&>(*e.payload);
        seen.push_back(value);
        value += 1;
    }, 3, std::any(40));
    ASSERT_NE(timers.payload(id), nullptr);
    *timers.payload(id) = 7;  // writable from outside too
    timers.advanceTo(100);
    // The 40 given at the start is replaced before the first firing, then each of the three
    // firings adds one for the next.
    EXPECT_EQ(seen, (std::vector<int>{7, 8, 9}));
}

// Steps in which nothing is due skip the timers; whatever changes the earliest due time
// (a start, a resume, a timer started by a callback) must still fire on time.
TEST(Timers, EveryWayOfMakingATimerDueSoonerFiresOnTime) {
    struct Case {
        std::string what;
        // May move the clock itself; the steps below go on from wherever it stopped.
        std::function<void(Timers&, std::vector<double>&)> setUp;
        std::vector<double> expected;  // the clock when "x" fired
    };
    // The callback holds references to the case's timers and list, which both last until the end
    // of that case's run.
    auto record = [](Timers& t, std::vector<double>& at) { return [&t, &at](TimerEvent&) { at.push_back(t.nowMs()); }; };
    const std::vector<Case> cases{
        {"a later timer first, then a sooner one",
         [&](Timers& t, std::vector<double>& at) {
             // Makes 500 ms the earliest due time and steps once, so the start at 100 has to bring
             // it forward to 150.
             t.start(500, [](TimerEvent&) {});
             t.advanceTo(100);
             t.start(50, record(t, at));
         },
         {150}},
        {"a resume after the earliest was cancelled",
         [&](Timers& t, std::vector<double>& at) {
             auto early = t.start(40, [](TimerEvent&) {});
             auto x = t.start(100, record(t, at));
             // Paused at 0 with all 100 ms left and resumed at 60, so due at 160. With the earlier
             // timer cancelled, nothing else is due while it waits.
             t.pause(x);
             t.cancel(early);
             t.advanceTo(60);
             t.resume(x);
         },
         {160}},
        {"a timer started by a callback, due in the same long step",
         [&](Timers& t, std::vector<double>& at) {
             // Due at 20 and then at 30, both within the step from 16.67 to 33.33 ms, so the new
             // timer must be noticed before that step ends.
             t.start(20, [&t, &at, record](TimerEvent&) { t.start(10, record(t, at)); });
         },
         {30}},
        {"a repeating timer beside a paused one",
         [&](Timers& t, std::vector<double>& at) {
             // Its 5 ms would be the earliest due time, but a paused timer must neither fire nor
             // hold up the one beside it.
             t.pause(t.start(5, [](TimerEvent&) {}));
             t.start(100, record(t, at), 3);
         },
         {100, 200, 300}},
        {"a pause and a resume at once, twice, then a cancel of a timer due before it",
         [&](Timers& t, std::vector<double>& at) {
             auto x = t.start(100, record(t, at), 2);
             auto early = t.start(50, [](TimerEvent&) {});
             // No time passes between a pause and its resume, so the timer stays due at 100 and
             // must not fire twice for having been rescheduled.
             for (int i = 0; i < 2; ++i) {
                 t.pause(x);
                 t.resume(x);
             }
             t.cancel(early);
         },
         {100, 200}},
        {"a timer restarted thousands of times fires once, from its last start",
         [&](Timers& t, std::vector<double>& at) {
             engine::TimerId x = t.start(400, record(t, at));
             // The clock stays at 0 throughout, so each restart is due at 400. The thousands of
             // cancelled ones must leave nothing behind that fires.
             for (int i = 0; i < 5000; ++i) {
                 t.cancel(x);
                 x = t.start(400, record(t, at));
             }
             t.pause(t.start(1, [](TimerEvent&) {}));
         },
         {400}},
    };
    for (const auto& c : cases) {
        Timers timers;
        std::vector<double> at;
        c.setUp(timers, at);
        for (double now = timers.nowMs(); now <= 1000; now += 1000.0 / 60.0) timers.advanceTo(now);
        // The steps above stop at or just under 1000, so this brings the clock to the same end in
        // each case.
        timers.advanceTo(1000);
        ASSERT_EQ(at.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < at.size(); ++i) EXPECT_DOUBLE_EQ(at[i], c.expected[i]) << c.what;
    }
}

// The fixed step reads thirds of a millisecond (25 steps: 416.666... ms). A timer whose
// due time falls exactly on a step's end fires in that step, however its due time was
// reached: started there, repeated from there, or resumed with what was left.
TEST(Timers, FireInTheStepTheyFallDueOnTheStepClock) {
    struct Case {
        std::string what;
        double intervalMs;
        int startStep;   // the timer starts after this step
        int pauseStep;   // 0: never paused; else paused after this step...
        int resumeStep;  // ...and resumed after this one
        int firstStep;   // the step of its first firing; each next one `interval` steps on
    };
    // At 60 steps a second 50 ms is 3 steps and 1500 ms is 90, so the first row fires in step 25 +
    // 3 = 28. A pause keeps the steps not yet used: 1500 ms from step 25, paused after step 100,
    // has used 75 and has 15 left, so resuming after step 401 gives 416.
    const std::vector<Case> cases{
        {"50 ms started at 416.67 ms (a turning bar)", 50, 25, 0, 0, 28},
        {"1500 ms started at 416.67 ms", 1500, 25, 0, 0, 115},
        {"1500 ms started at 12416.67 ms (a count-down)", 1500, 745, 0, 0, 835},
        {"50 ms paused with 33.33 ms left, resumed at 1016.67 ms", 50, 25, 26, 61, 63},
        {"50 ms paused at once, resumed at 1516.67 ms", 50, 7, 7, 91, 94},
        {"1500 ms paused with 250 ms left, resumed at 6683.33 ms", 1500, 25, 100, 401, 416},
        {"1500 ms paused with 1483.33 ms left, resumed at 416.67 ms", 1500, 4, 5, 25, 114},
    };
    for (const auto& c : cases) {
        Timers timers;
        int step = 0;
        std::vector<int> firedIn;
        std::vector<double> firedAt;
        auto advance = [&](int untilStep) {
            while (step < untilStep) {
                // Counted up before the clock moves, so a callback sees the number of the step it
                // fires in.
                ++step;
                timers.advanceTo(step * 1000.0 / 60.0);
            }
        };
        advance(c.startStep);
        const engine::TimerId id = timers.start(c.intervalMs, [&](TimerEvent&) {
            firedIn.push_back(step);
            firedAt.push_back(timers.nowMs());
        }, 0);
        if (c.pauseStep) {
            advance(c.pauseStep);
            ASSERT_TRUE(timers.pause(id)) << c.what;
            advance(c.resumeStep);
            ASSERT_TRUE(timers.resume(id)) << c.what;
        }
        const int intervalSteps = static_cast<int>(c.intervalMs * 60 / 1000);
        const int firings = 40;
        // Runs up to the step of the last expected firing and no further, so even one firing a
        // step late leaves the count short.
        advance(c.firstStep + (firings - 1) * intervalSteps);
        // Reports and goes on to the next case, and keeps the loop below from reading past the
        // recorded firings.
        if (firedIn.size() != static_cast<std::size_t>(firings)) {
            ADD_FAILURE() << c.what << ": fired " << firedIn.size() << " times, not " << firings;
            continue;
        }
        for (int i = 0; i < firings; ++i) {
            const int expected = c.firstStep + i * intervalSteps;
            EXPECT_EQ(firedIn[i], expected) << c.what << ", firing " << i + 1;
            // The clock reads the step's end exactly, as the dump shows it between steps.
            EXPECT_EQ(firedAt[i], expected * 1000.0 / 60.0) << c.what << ", firing " << i + 1;
        }
    }
}

// Started after any step of the first few seconds, 50 and 1500 ms timers fire on their
// own steps: the cases above are not lucky ones.
TEST(Timers, FireInTheStepTheyFallDueWhateverStepTheyStartIn) {
    for (const double intervalMs : {50.0, 1500.0}) {
        const int intervalSteps = static_cast<int>(intervalMs * 60 / 1000);
        // 240 steps are four seconds, so the due times cover many different roundings of a third
        // of a millisecond.
        for (int startStep = 1; startStep <= 240; ++startStep) {
            Timers timers;
            int step = 0;
            std::vector<int> firedIn;
            for (; step < startStep;) timers.advanceTo(++step * 1000.0 / 60.0);
            // Six firings, and the run below ends on the step of the sixth, so a late one is
            // missing from the list and an early one has the wrong number.
            timers.start(intervalMs, [&](TimerEvent&) { firedIn.push_back(step); }, 6);
            while (step < startStep + 6 * intervalSteps) timers.advanceTo(++step * 1000.0 / 60.0);
            std::vector<int> expected;
            for (int i = 1; i <= 6; ++i) expected.push_back(startStep + i * intervalSteps);
            EXPECT_EQ(firedIn, expected) << intervalMs << " ms started after step " << startStep;
        }
    }
}
