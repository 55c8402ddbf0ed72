// The pause overlay over a real level: its slide-in, Retry and Quit leaving the level
// (also mid-slide), Help as a popup over the paused level, and the two toggles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/shell_test_support.h"
#include "engine/base/json_writer.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"
#include "engine/scene/physics.h"

namespace {

using namespace shelltest;

constexpr float kPauseX = 300, kPauseY = 16;  // the level's pause button

// Brings a real game to a paused level 2 with an empty trace, so that a test sees only the sounds,
// scenes and channel operations that come after the pause.
class PausedLevel {
public:
    harness::HeadlessGame game;

    // Opens level 2 (no start gate) from the menu with `carried` pieces and pauses it.
    void pauseLevelTwo(int carried = 0, double settleMs = 1100) {
        game.wait(kFadeDoneMs);
        // Set before the scene change, because the level's supply is made up as it starts: 3
        // carried pieces give a supplyStart of 13.
        game.ctx().session.savedObjects = carried;
        // A failed ASSERT leaves only this function, which has to return void for it; the calling
        // test goes on.
        ASSERT_TRUE(game.engine().scenes().gotoScene("balance_level2"));
        game.wait(kFadeDoneMs + 200);
        ASSERT_EQ(game.state()["level"]["supplyStart"], 10 + carried);
        game.tap(kPauseX, kPauseY);
        // Sets how far the slide-in has come: 0 stops at its beginning, 300 on its way, 1100 after
        // the full second.
        game.wait(settleMs);
        ASSERT_EQ(levelPhase(), "paused");
        game.engine().trace().clear();
    }

    std::string levelPhase() {
        // When the dump has no level the answer is an empty text, so no key is read from null.
        const auto level = game.state()["level"];
        return level.is_null() ? "" : level["state"].get<std::string>();
    }
};

TEST(PausedLevel, SlidesDownWithTheResumeButtonAndArrivesInOneSecond) {
    PausedLevel t;
    t.pauseLevelTwo(0, 0);
    // Kept for the comparison after the slide, which brings the button down by 500 to its place.
    const auto quitAtStart = t.game.findObject("quit.png");
    ASSERT_FALSE(quitAtStart.is_null());
    t.game.wait(1000);
    const auto quit = t.game.findObject("quit.png");
    const auto resume = t.game.findObject("resume.png");
    const float quitY = quit["y"].get<float>();
    EXPECT_NEAR(quitAtStart["y"].get<float>(), quitY - 500, 10);  // one frame into the slide
    EXPECT_GT(quitY, 300);
    EXPECT_LT(quitY, 420);
    EXPECT_NEAR(resume["y"].get<float>(), 175, 1);
    EXPECT_LT(t.game.findObject("pause-text.png")["y"].get<float>(), resume["y"].get<float>());
    EXPECT_GT(t.game.findObject("replay.png")["y"].get<float>(), resume["y"].get<float>());
    EXPECT_TRUE(shows(t.game, "music-on.png"));
    EXPECT_TRUE(shows(t.game, "sound-on.png"));
}

// The card holds every button of the pause, Resume included, with the same margin of it
// showing on all four sides, and Resume (the level's own button) is drawn in front of it.
TEST(PausedLevel, TheCardHoldsEveryButtonWithEvenMargins) {
    PausedLevel t;
    t.pauseLevelTwo(0, 1100);
    // A copy that outlives the loop, since the card is read from it again by its index.
    const nlohmann::json objects = t.game.state()["objects"];
    std::optional<std::size_t> cardAt, resumeAt;
    // Turned inside out, so that the first button found replaces all four limits.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json& o = objects[i];
        const float x = o["x"].get<float>(), y = o["y"].get<float>();
        const float w = o["width"].get<float>(), h = o["height"].get<float>();
        // The card is the rectangle narrower than the 320 wide screen and taller than 100, which
        // leaves out a shade over the whole field.
        if (o.contains("rect") && w < 320 && h > 100) cardAt = i;
        // Objects without an image give an empty text, which matches no button.
        const std::string image = o.value("image", "");
        if (image == "resume.png") resumeAt = i;
        for (const char* held : {"resume.png", "replay.png", "help.png", "quit.png", "music-on.png", "sound-on.png"}) {
            if (image != held) continue;
            // x and y are the centre, so half the width and height lead to the edges.
            left = std::min(left, x - w / 2);
            right = std::max(right, x + w / 2);
            top = std::min(top, y - h / 2);
            bottom = std::max(bottom, y + h / 2);
        }
    }
    ASSERT_TRUE(cardAt);
    ASSERT_TRUE(resumeAt);
    // The dump lists objects in drawing order, so the higher index is in front.
    EXPECT_GT(*resumeAt, *cardAt) << "Resume is drawn over the card";
    const nlohmann::json& card = objects[*cardAt];
    const float cardX = card["x"].get<float>(), cardY = card["y"].get<float>();
    const float cardW = card["width"].get<float>(), cardH = card["height"].get<float>();
    // Left, right, top, bottom: from each edge of the card to the outermost button edge on that
    // side. A button poking out makes its margin negative, which the limit of 8 catches too.
    const float margins[] = {left - (cardX - cardW / 2), (cardX + cardW / 2) - right, top - (cardY - cardH / 2),
                             (cardY + cardH / 2) - bottom};
    for (float margin : margins) {
        EXPECT_GE(margin, 8) << "a button near the card's border";
        EXPECT_NEAR(margin, margins[0], 0.5) << "uneven margins";
    }
}

TEST(PausedLevel, RetryAndQuitLeaveTheLevelEvenWhileSlidingIn) {
    struct Case {
        const char* button;
        double pausedForMs;
        const char* scene;
    };
    const Case cases[] = {
        {"replay.png", 1100, "balance_level2"},
        {"replay.png", 300, "balance_level2"},
        {"quit.png", 1100, "balance_menu"},
        {"quit.png", 300, "balance_menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " after " << c.pausedForMs << " ms");
        PausedLevel t;
        t.pauseLevelTwo(3, c.pausedForMs);
        // Read just before the tap, because a button still sliding in has another place as time
        // goes on.
        const auto button = t.game.findObject(c.button);
        const auto resume = t.game.findObject("resume.png");
        ASSERT_FALSE(button.is_null());
        ASSERT_FALSE(resume.is_null());
        // The scene being left, kept so that its own state can be asked for during the fade.
        engine::Scene* left = t.game.engine().scenes().current();
        t.game.tap(button["x"], button["y"]);
        EXPECT_EQ(soundFiles(t.game), std::vector<std::string>{"button_click.mp3"});  // clicks on press
        // The physics are reached through the engine, not the level, so they must run again once
        // the level is left.
        EXPECT_TRUE(t.game.engine().physics().isRunning());
        // During the fade, while the level still shows: a second release does nothing, and
        // its Resume button does not unfreeze the level that has been left.
        t.game.tap(button["x"], button["y"]);
        t.game.tap(resume["x"], resume["y"]);
        // Shows that the taps fell within the fade, so the checks below are about the level being
        // left.
        ASSERT_TRUE(t.game.engine().scenes().isFading());
        engine::JsonWriter leftLevel;
        left->levelState(leftLevel, {});
        EXPECT_EQ(nlohmann::json::parse(leftLevel.text())["state"], "paused");
        // Still the one click of the first press after three taps.
        EXPECT_EQ(soundFiles(t.game), std::vector<std::string>{"button_click.mp3"});
        t.game.wait(kFadeDoneMs);
        EXPECT_EQ(sceneNames(t.game), std::vector<std::string>{c.scene});
        // Retry drops the three carried pieces, so the level starts with 10 again and not 13, and
        // runs.
        if (std::string(c.scene) == "balance_level2") {
            EXPECT_EQ(t.game.ctx().session.savedObjects, 0);
            EXPECT_EQ(t.game.state()["level"]["supplyStart"], 10);
            EXPECT_EQ(t.levelPhase(), "playing");
        }
    }
}

TEST(PausedLevel, RetryHelpAndQuitClickOnTouchDownTheTogglesOnRelease) {
    PausedLevel t;
    t.pauseLevelTwo();
    const std::pair<const char*, int> cases[] = {
        {"replay.png", 1}, {"help.png", 1}, {"quit.png", 1}, {"music-on.png", 0}, {"sound-on.png", 0}};
    for (const auto& [image, clicks] : cases) {
        SCOPED_TRACE(image);
        const auto button = t.game.findObject(image);
        ASSERT_FALSE(button.is_null());
        EXPECT_EQ(clicksOnTouchDown(t.game, button["x"], button["y"]), clicks);
    }
    // The five touches may sound but must set nothing off: no scene, no popup, and the level still
    // paused.
    EXPECT_TRUE(sceneNames(t.game).empty());
    EXPECT_TRUE(t.game.trace("popup").empty());
    EXPECT_EQ(t.levelPhase(), "paused");
}

TEST(PausedLevel, HelpOpensAsAPopupOverTheStillPausedLevel) {
    PausedLevel t;
    t.pauseLevelTwo();
    tapImage(t.game, "help.png");
    t.game.wait(100);
    EXPECT_EQ(t.game.ctx().session.popUpFlag, 1);
    EXPECT_EQ(t.game.engine().scenes().popupName(), "balance_help");
    // A popup is no scene change: the level stays the current scene, and the scene trace stays
    // empty.
    EXPECT_EQ(currentScene(t.game), "balance_level2");
    EXPECT_EQ(t.levelPhase(), "paused");
    EXPECT_TRUE(sceneNames(t.game).empty());
}

TEST(PausedLevel, TogglesActAtOnceAndTheChoiceOutlivesTheLevel) {
    PausedLevel t;
    t.pauseLevelTwo();
    tapImage(t.game, "music-on.png");
    t.game.wait(50);
    const auto ops = t.game.trace("channel");
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]["op"], "stop");
    EXPECT_EQ(ops[0]["channel"], 1);
    EXPECT_EQ(gameData(t.game)["musicMute"], 1);
    EXPECT_TRUE(shows(t.game, "music-off.png"));

    tapImage(t.game, "sound-on.png");
    t.game.wait(50);
    EXPECT_EQ(gameData(t.game)["soundMute"], 1);
    EXPECT_TRUE(shows(t.game, "sound-off.png"));

    tapImage(t.game, "resume.png");
    t.game.wait(100);
    EXPECT_EQ(t.levelPhase(), "playing");
    EXPECT_EQ(t.game.ctx().session.musicMute, 1);

    t.game.tap(kPauseX, kPauseY);
    t.game.wait(1100);
    EXPECT_TRUE(shows(t.game, "music-off.png"));  // built anew, from the setting
    tapImage(t.game, "quit.png");
    t.game.wait(kFadeDoneMs);
    // The menu takes both choices over and does not start its tune.
    EXPECT_TRUE(shows(t.game, "menuMusic-0ff.png"));
    EXPECT_TRUE(shows(t.game, "menuSound-off.png"));
    EXPECT_EQ(countSounds(t.game, "background.mp3"), 0);

    // Switching the music on again in the menu restarts the tune on channel 1.
    t.game.engine().trace().clear();
    tapImage(t.game, "menuMusic-0ff.png");
    t.game.wait(50);
    const auto sounds = t.game.trace("sound");
    ASSERT_EQ(sounds.size(), 1u);  // effects are off: no click
    EXPECT_EQ(sounds[0]["file"], "background.mp3");
    EXPECT_EQ(sounds[0]["channel"], 1);
}

}  // namespace
