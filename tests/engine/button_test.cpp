/*
 * Drives a button with raw touch phases and checks the events its handler receives and the image
 * it shows. The fixture's handler logs presses and releases, while the shown image is read back
 * from the engine's state dump, so the tests see what a player would. A press gives the button the
 * touch focus, which keeps later moves coming to it even outside its area, until the touch ends or
 * is cancelled. The last tests cover a handler that removes its own button and a creation that
 * fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine_fixture.h"
#include "engine/platform/assets.h"
#include "engine/scene/input.h"

using engine::TouchPhase;

namespace {

class ButtonTest : public enginetest::EngineTest {
protected:
    // The result must be stored in the button member before any touch, since the handler compares
    // the event's target with it.
    engine::ButtonPtr makeButton() {
        engine::ButtonSpec desc;
        desc.defaultFile = "red.png";
        desc.defaultSize = {100, 40};
        desc.pressedFile = "green.png";
        desc.pressedSize = {90, 36};
        desc.id = "playButton";
        desc.onEvent = [this](engine::ButtonEvent& e) {
            events.push_back(e.isPress() ? "press" : "release");
            EXPECT_EQ(e.target, button.get());
        };
        return engine::Button::create(eng(), eng().stage(), desc, 160, 240);
    }

    // The image the state dump shows for the button.
    std::string shownImage() {
        // The dump is kept in a local because the loop below walks a reference into it; looping
        // over a temporary's objects would leave that reference dangling.
        nlohmann::json state = eng().dumpState();
        for (const auto& o : state["objects"]) {
            if (o.value("button", "") == "playButton") return o["image"];
        }
        return "";
    }

    engine::ButtonPtr button;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(ButtonTest, PressThenReleaseInsideShowsThePressedImageMeanwhile) {
    button = makeButton();
    EXPECT_TRUE(button->isActive) << "active at creation";
    EXPECT_EQ(shownImage(), "red.png");
    touch(TouchPhase::began, 150, 240);
    EXPECT_EQ(events, std::vector<std::string>{"press"});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(shownImage(), "green.png");
    touch(TouchPhase::moved, 155, 245);
    touch(TouchPhase::ended, 155, 245);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(shownImage(), "red.png");
    EXPECT_EQ(eng().input().focus(), nullptr) << "the button lets go of the touch";
}

TEST_F(ButtonTest, ReleaseCountsOnlyInsideAndACancelledTouchReleasesNothing) {
    struct Case {
        const char* name;
        TouchPhase end;
        float endX;
        bool released;
        bool pressedShownOutside;
    };
    // The button's right edge is at x 210, so 200 is still inside and 260 is outside. Dragging out
    // brings the normal image back while the finger is still down. The cancelled row ends at the
    // very centre, which shows that the phase and not the place withholds the release.
    const Case cases[] = {{"ended inside", TouchPhase::ended, 200, true, true},
                          {"ended outside", TouchPhase::ended, 260, false, false},
                          {"cancelled inside", TouchPhase::cancelled, 160, false, true}};
    for (const auto& c : cases) {
        // The framework runs SetUp once before the test body, so each row calls it again; the log
        // belongs to this fixture and is cleared by hand.
        SetUp();
        events.clear();
        button = makeButton();
        touch(TouchPhase::began, 160, 240);
        touch(TouchPhase::moved, c.endX, 240);  // the focus keeps the touch on the button
        EXPECT_EQ(shownImage(), c.pressedShownOutside ? "green.png" : "red.png") << c.name;
        touch(c.end, c.endX, 240);
        std::vector<std::string> expected{"press"};
        if (c.released) expected.push_back("release");
        EXPECT_EQ(events, expected) << c.name;
        EXPECT_EQ(shownImage(), "red.png") << c.name;
    }
}

// An inactive button differs only in its look: both events still arrive, so a handler that ignores
// isActive would act on them.
TEST_F(ButtonTest, InactiveButtonStillReportsButNeverShowsPressed) {
    button = makeButton();
    button->isActive = false;
    touch(TouchPhase::began, 160, 240);
    EXPECT_EQ(shownImage(), "red.png");
    touch(TouchPhase::ended, 160, 240);
    // The game's handlers test isActive themselves.
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(ButtonTest, HandlerMayRemoveTheButtonOnRelease) {
    engine::ButtonSpec desc;
    desc.defaultFile = "red.png";
    desc.defaultSize = {100, 40};
    int releases = 0;
    engine::ButtonPtr self;
    desc.onEvent = [&](engine::ButtonEvent& e) {
        if (!e.isRelease()) return;
        ++releases;
        // This runs inside the button's own event, and the reset then gives up the test's pointer
        // too, so the button has to stay alive until its handler returns.
        self->removeSelf();
        self.reset();
    };
    self = engine::Button::create(eng(), eng().stage(), desc, 100, 100);
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::ended, 100, 100);
    EXPECT_EQ(releases, 1);
    // A second tap on the same spot must find nothing. Were the handler called again, it would
    // also go through the pointer that is now null.
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::ended, 100, 100);
    EXPECT_EQ(releases, 1);
}

TEST_F(ButtonTest, MissingImageIsAnAssetErrorNamingTheFileAndDirectory) {
    engine::ButtonSpec desc;
    // The default image exists and only the pressed one is missing, so the error can come from the
    // second file alone. The child count taken beforehand shows whether a failed creation left
    // anything behind.
    desc.defaultFile = "red.png";
    desc.pressedFile = "no-such-button.png";
    desc.defaultSize = {10, 10};
    std::size_t before = eng().stage().numChildren();
    try {
        engine::Button::create(eng(), eng().stage(), desc, 0, 0);
        FAIL() << "no AssetError";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-button.png"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(assets_.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(eng().stage().numChildren(), before) << "nothing half-built is left on the stage";
}
