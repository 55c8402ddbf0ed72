// Window events: minimised and restored carry the application suspend and resume, and a
// window that goes away ends the touch in progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "engine/scene/input.h"

using engine::AppEvent;
using engine::WindowEvent;

namespace {

// Puts application and window events into one list, so that a test can check their order relative
// to each other.
class WindowEventsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng().setAppEventListener([this](AppEvent e) { heard.push_back(std::string("app ") + engine::toString(e)); });
        eng().setWindowEventListener([this](WindowEvent e) {
            // The suffix records the engine's state at the moment of the call. A plain "window
            // minimized" therefore shows that the listener ran before the suspend, and a plain
            // "window restored" that it ran after the resume.
            heard.push_back(std::string("window ") + engine::toString(e) + (eng().suspended() ? " (suspended)" : ""));
        });
    }

    void post(WindowEvent event) {
        // Posting is followed by one step, in which the engine handles the event; the checks after
        // post() rely on that.
        eng().postWindowEvent(event);
        eng().step();
    }

    std::vector<std::string> heard;
};

}  // namespace

TEST_F(WindowEventsTest, MinimisedIsHeardBeforeTheSuspendAndRestoredAfterTheResume) {
    post(WindowEvent::minimized);
    EXPECT_EQ(heard, (std::vector<std::string>{"window minimized", "app suspend"}));
    EXPECT_TRUE(eng().suspended());
    const double frozenAt = eng().nowMs();
    steps(30);
    EXPECT_EQ(eng().nowMs(), frozenAt) << "the clock stands still while minimised";
    heard.clear();
    post(WindowEvent::restored);
    EXPECT_EQ(heard, (std::vector<std::string>{"app resume", "window restored"}));
    EXPECT_FALSE(eng().suspended());
}

TEST_F(WindowEventsTest, TheFocusComingAndGoingLeavesTheApplicationRunning) {
    for (WindowEvent event : {WindowEvent::focusLost, WindowEvent::focusGained}) {
        SCOPED_TRACE(engine::toString(event));
        heard.clear();
        const double before = eng().nowMs();
        post(event);
        EXPECT_EQ(heard, std::vector<std::string>{std::string("window ") + engine::toString(event)});
        EXPECT_FALSE(eng().suspended());
        // The step inside post() moved the clock on, unlike in the minimised case, where it stands
        // still.
        EXPECT_GT(eng().nowMs(), before);
    }
}

TEST_F(WindowEventsTest, ATouchInProgressEndsAsCancelledWhenTheWindowGoesAway) {
    // The flag says whether the event should cancel the touch: the two that take the window away
    // do, the two that bring it back do not.
    const std::pair<WindowEvent, bool> cases[] = {
        {WindowEvent::minimized, true},
        {WindowEvent::focusLost, true},
        {WindowEvent::restored, false},
        {WindowEvent::focusGained, false},
    };
    for (const auto& [event, cancels] : cases) {
        SCOPED_TRACE(engine::toString(event));
        // The handler of the previous round's rect refers to local variables of that round, so the
        // rect must leave the stage before another touch is posted.
        eng().stage().removeAll();
        auto rect = eng().newRect(eng().stage(), 160, 240, 50, 50, {1, 0, 0, 1});
        std::vector<std::string> phases;
        rect->onTouch = [&phases, &rect, this](const engine::TouchEvent& e) {
            phases.push_back(engine::toString(e.phase));
            // Taking the focus ties the touch to this rect, so a cancel has a receiver and the
            // focus can be checked afterwards.
            if (e.phase == engine::TouchPhase::began) eng().input().setFocus(rect.get());
            return true;
        };
        touch(engine::TouchPhase::began, 160, 240);
        post(event);
        if (cancels) {
            EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled"}));
            EXPECT_EQ(eng().input().focus(), nullptr);
        } else {
            EXPECT_EQ(phases, std::vector<std::string>{"began"});
            EXPECT_EQ(eng().input().focus(), rect.get());
        }
        // Where the event did not cancel, the touch never ended and the rect still has the focus,
        // so it is released by hand.
        eng().input().setFocus(nullptr);
        // Minimising suspended the engine; without restoring it the next round would start
        // suspended.
        if (event == WindowEvent::minimized) post(WindowEvent::restored);
    }
}
