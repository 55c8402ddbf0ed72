// Button::tap, the keyboard's way of pressing a button: a tap through the touch input,
// given only where a finger's tap would reach the button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine_fixture.h"
#include "engine/scene/input.h"

using engine::TouchPhase;

namespace {

// Handlers write to one shared log, so a test can check both that a tap arrived and in which order
// its events came. The button comes from a separate maker because each test places it in a
// different spot or group.
class ButtonTapTest : public enginetest::EngineTest {
protected:
    // The position is the button's centre: at (160, 240) its 100 by 40 area covers x 110 to 210
    // and y 220 to 260. The handler reads isActive when the event comes, so the log tells a tap on
    // an inactive button from one on an active button.
    engine::ButtonPtr makeButton(engine::Group& parent, float x, float y, const std::string& id = "okButton") {
        engine::ButtonSpec desc;
        desc.defaultFile = "red.png";
        desc.defaultSize = {100, 40};
        desc.pressedFile = "green.png";
        desc.id = id;
        desc.onEvent = [this](engine::ButtonEvent& e) {
            events.push_back(std::string(e.isPress() ? "press" : "release") + (e.target->isActive ? "" : " inactive"));
        };
        return engine::Button::create(eng(), parent, desc, x, y);
    }

    // A rectangle that takes every touch on it, as a modal shade does.
    engine::RectPtr addTouchTaker(float x, float y, float w, float h) {
        // Returning true is what makes the rectangle take a touch; one with no listener lets it
        // through to the button. The stage keeps the rectangle, so callers may drop the returned
        // pointer.
        auto rect = eng().newRect(eng().stage(), x, y, w, h, {0, 0, 0, 0.5f});
        rect->onTouch = [](const engine::TouchEvent&) { return true; };
        return rect;
    }

    std::vector<std::string> events;
};

}  // namespace

// The log is checked straight after tap returns, with no engine step between, so both events have
// to be delivered within the call.
TEST_F(ButtonTapTest, ATapReachesTheHandlerAsPressThenReleaseAndLeavesNoTouchHeld) {
    auto button = makeButton(eng().stage(), 160, 240);
    EXPECT_TRUE(button->tap());
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(eng().input().focus(), nullptr);
}

TEST_F(ButtonTapTest, AnInactiveButtonStillHearsTheTapAsItWouldAFinger) {
    auto button = makeButton(eng().stage(), 160, 240);
    button->isActive = false;
    EXPECT_TRUE(button->tap());
    EXPECT_EQ(events, (std::vector<std::string>{"press inactive", "release inactive"}));
}

TEST_F(ButtonTapTest, NoTapWhereAFingerCouldNotReachTheButton) {
    struct Case {
        const char* what;
        std::function<void(engine::Button&)> arrange;
    };
    // Each row spoils one condition of an otherwise tappable button. At y -60 the button spans -80
    // to -40, and at x 400 its left edge is 350, past the 320 units of width. The 4 by 4 cover
    // leaves nearly the whole button free, yet the tap is refused: it doesn't hunt for an
    // uncovered spot.
    const Case cases[] = {
        {"hidden", [](engine::Button& b) { b.isVisible = false; }},
        {"in a hidden group", [](engine::Button& b) { b.parent()->isVisible = false; }},
        {"removed", [](engine::Button& b) { b.removeSelf(); }},
        {"wholly above the content", [](engine::Button& b) { b.y = -60; }},
        {"wholly right of the content", [](engine::Button& b) { b.x = 400; }},
        {"under a shade that takes touches",
         [this](engine::Button&) { addTouchTaker(160, 240, 320, 480); }},
        {"under a small cover on its middle", [this](engine::Button&) { addTouchTaker(160, 240, 4, 4); }},
        {"while another object holds the touch",
         [this](engine::Button&) {
             auto holder = addTouchTaker(20, 20, 10, 10);
             eng().input().setFocus(holder.get());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one stage and input, so a shade or focus left by the row before would
        // refuse the next tap for the wrong reason.
        eng().stage().removeAll();
        eng().input().setFocus(nullptr);
        events.clear();
        // The button gets a group of its own so that the hidden-group row can hide its parent
        // without hiding the stage.
        auto group = eng().newGroup(eng().stage());
        auto button = makeButton(*group, 160, 240);
        c.arrange(*button);
        EXPECT_FALSE(button->tap());
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(ButtonTapTest, ObjectsThatTakeNoTouchDoNotHideTheButton) {
    auto button = makeButton(eng().stage(), 160, 240);
    eng().newRect(eng().stage(), 160, 240, 320, 480, {0, 0, 0, 0.5f});  // no listener: drawn over it only
    addTouchTaker(20, 20, 10, 10)->isVisible = false;                    // hidden: takes nothing
    EXPECT_TRUE(button->tap());
    EXPECT_EQ(events.size(), 2u);
}

// The button spans y -15 to 25, so only 0 to 25 is on screen, clear of the cover that starts at
// 40.
TEST_F(ButtonTapTest, APartlyShownButtonIsTappedOnItsShownPart) {
    // Half above the top edge, as the pause overlay's Resume button is early in its slide.
    auto button = makeButton(eng().stage(), 160, 5);
    addTouchTaker(160, 240, 320, 400);  // covers y 40..440, not the button's shown part
    EXPECT_TRUE(button->tap());
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

// The button made later lies in front. Two events in total prove that the refused tap on the back
// one was not passed on to the front one, which would have made four.
TEST_F(ButtonTapTest, TheTapGoesToTheFrontButtonOfTwoAtTheSamePlace) {
    auto back = makeButton(eng().stage(), 160, 240, "backOne");
    auto front = makeButton(eng().stage(), 160, 240, "frontOne");
    EXPECT_FALSE(back->tap());
    EXPECT_TRUE(front->tap());
    EXPECT_EQ(events.size(), 2u);
}

// Both a hidden match deep in the tree and a shown one in its outer group carry the same id, so
// the search must go on past the first. The last button is added to the stage after the outer
// group and so lies in front of it.
TEST_F(ButtonTapTest, FindShownButtonSearchesTheTreeFrontToBackAndSkipsHiddenOnes) {
    auto outer = eng().newGroup(eng().stage());
    auto inner = eng().newGroup(*outer);
    auto hidden = makeButton(*inner, 100, 100, "menuButton");
    hidden->isVisible = false;
    EXPECT_EQ(engine::findShownButton(eng().stage(), "menuButton"), nullptr);
    auto shown = makeButton(*outer, 200, 100, "menuButton");
    EXPECT_EQ(engine::findShownButton(eng().stage(), "menuButton"), shown.get());
    EXPECT_EQ(engine::findShownButton(eng().stage(), "nextButton"), nullptr);
    auto later = makeButton(eng().stage(), 50, 50, "menuButton");
    EXPECT_EQ(engine::findShownButton(eng().stage(), "menuButton"), later.get()) << "the front one first";
}

TEST_F(ButtonTapTest, TouchTargetIsTheFocusWhileHeldElseTheFrontTaker) {
    auto button = makeButton(eng().stage(), 160, 240);
    EXPECT_EQ(eng().input().touchTargetAt({160, 240}), button.get());
    EXPECT_EQ(eng().input().touchTargetAt({10, 10}), nullptr);
    touch(TouchPhase::began, 160, 240);  // the button holds the touch now
    // The point (10, 10) is far off the button, and before the press it had no target; the focus
    // alone makes the button the answer.
    EXPECT_EQ(eng().input().touchTargetAt({10, 10}), button.get());
    eng().input().cancelTouchInProgress();
    EXPECT_EQ(events, (std::vector<std::string>{"press"})) << "a cancelled touch releases nothing";
    EXPECT_EQ(eng().input().focus(), nullptr);
    EXPECT_FALSE(button->isPressed());
}
