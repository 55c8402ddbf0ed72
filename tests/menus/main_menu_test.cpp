// The main menu's controls: the ways to the level selection and help, the guard against
// a second release while the menu fades out, and the network buttons.
#include <gtest/gtest.h>

#include "shell/shell_test_support.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"

namespace {

using namespace shelltest;

// Each case gets its own game. The first release must start one change of scene and set
// buttonActive; four more releases during the fade-out, on the same button and three others, must
// leave no trace entry at all.
TEST(MainMenu, PlayAndHelpLeadToTheirScenesAndASecondReleaseDuringTheFadeDoesNothing) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {{"play.png", "balance_levelSelection"}, {"menuHelp.png", "balance_help"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        harness::HeadlessGame game;
        game.wait(kFadeDoneMs);
        const auto menuButton = game.findObject(c.button);
        ASSERT_FALSE(menuButton.is_null());
        // The positions are looked up while the menu is at rest, so the later taps can go by
        // coordinates alone.
        std::vector<nlohmann::json> others;
        for (const char* other : {"more-apps.png", "rate-us.png", "e-mail.png"}) {
            others.push_back(game.findObject(other));
            ASSERT_FALSE(others.back().is_null()) << other;
        }
        // Drops what was traced while the game started, so the scene and sound lists below hold
        // only what the taps caused.
        game.engine().trace().clear();

        game.tap(menuButton["x"], menuButton["y"]);
        EXPECT_EQ(game.ctx().session.buttonActive, 1);
        // While the menu fades out, still showing: its buttons do nothing, not even click.
        others.insert(others.begin(), menuButton);
        for (const auto& other : others) {
            // If the menu were already gone, the taps would hit nothing and the test would pass
            // without having tested the guard.
            ASSERT_TRUE(game.findObject("more-apps.png").is_object()) << "the menu still shows";
            game.tap(other["x"], other["y"]);
        }
        game.wait(kFadeDoneMs);

        // One scene and one click in total: all that is left of five releases is the effect of the
        // first.
        EXPECT_EQ(sceneNames(game), std::vector<std::string>{c.scene});
        EXPECT_EQ(soundFiles(game), std::vector<std::string>{"button_click.mp3"});
        EXPECT_TRUE(game.trace("mail").empty());
        EXPECT_TRUE(game.trace("alert").empty());
        EXPECT_TRUE(game.trace("url").empty());
        EXPECT_TRUE(game.trace("store").empty());
        EXPECT_EQ(currentScene(game), c.scene);
    }
}

TEST(MainMenu, AReleaseWhileTheMenuFadesInLeavesPlayAndHelpWorking) {
    // The scene manager ignores a change of scene asked for while a fade runs; such a
    // release must not block the menu's buttons for good.
    for (const char* button : {"play.png", "menuHelp.png"}) {
        SCOPED_TRACE(button);
        harness::HeadlessGame game;
        game.wait(200);  // the menu shows, its fade-in still runs
        // Makes sure the release really falls inside the fade-in; otherwise the tap would simply
        // open the scene.
        ASSERT_TRUE(game.engine().scenes().isFading());
        tapImage(game, button);
        game.wait(kFadeDoneMs);
        EXPECT_EQ(currentScene(game), "balance_menu");
        // buttonActive must still be 0. Had the ignored release left it at 1, the second tap would
        // be taken for a repeat and do nothing.
        EXPECT_EQ(game.ctx().session.buttonActive, 0);

        tapImage(game, button);
        game.wait(kFadeDoneMs);
        // Play and Help lead to different scenes, so only the leaving of the menu is checked.
        EXPECT_NE(currentScene(game), "balance_menu");
    }
}

// The nine buttons are pressed one after another in the same game, and none may click on the press
// itself. The checks after the loop show that none of them acted either: no change of scene, no
// alert and no muted music.
TEST(MainMenu, EveryButtonClicksOnReleaseNotOnTouchDown) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    for (const char* button : {"play.png", "menuHelp.png", "menuMusic.png", "more-apps.png", "menuSound.png",
                               "e-mail.png", "facebook.png", "twitter.png", "rate-us.png"}) {
        SCOPED_TRACE(button);
        const auto at = game.findObject(button);
        ASSERT_FALSE(at.is_null());
        EXPECT_EQ(clicksOnTouchDown(game, at["x"], at["y"]), 0);
    }
    EXPECT_EQ(currentScene(game), "balance_menu");
    EXPECT_TRUE(game.trace("alert").empty());
    EXPECT_EQ(game.ctx().session.musicMute, 0);
}

TEST(MainMenu, HelpFromTheMenuIsOpenedAsAScene) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    // Set to 1 beforehand, so that the 0 expected below proves that opening help from the menu
    // resets it.
    game.ctx().session.popUpFlag = 1;
    tapImage(game, "menuHelp.png");
    game.wait(kFadeDoneMs);
    EXPECT_EQ(game.ctx().session.popUpFlag, 0);
    // Help must come as a change of scene, so no popup may be traced.
    EXPECT_TRUE(game.trace("popup").empty());
}

TEST(MainMenu, NetworkButtonsWithoutAConnectionShowTheConnectionAlert) {
    for (const char* button : {"e-mail.png", "more-apps.png", "rate-us.png"}) {
        SCOPED_TRACE(button);
        harness::HeadlessGame game;
        game.wait(kFadeDoneMs);
        // The test relies on a new game starting without a connection, so this is checked before
        // the tap.
        ASSERT_EQ(game.ctx().session.internet, 0);
        tapImage(game, button);
        game.wait(600);  // Rate us acts 500 ms after the release

        const auto alerts = game.trace("alert");
        // Exactly one alert for a release, and none of the three actions behind the buttons may
        // have been started.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]["title"], "Connection Error!!");
        EXPECT_EQ(alerts[0]["message"], "There is a problem connecting to the internet.");
        EXPECT_TRUE(game.trace("url").empty());
        EXPECT_TRUE(game.trace("store").empty());
        EXPECT_TRUE(game.trace("mail").empty());
        EXPECT_EQ(currentScene(game), "balance_menu");
        // Without a connection the rating must not be stored as done.
        EXPECT_FALSE(gameData(game).contains("rateUs"));
    }
}

// The rating is held back for 500 ms after the release, and leaving the menu in that time must not
// cancel it.
TEST(MainMenu, RateUsStillRatesWhenTheMenuIsLeftAtOnceAndAToggleKeepsIt) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    game.ctx().session.internet = 1;

    tapImage(game, "rate-us.png");
    game.wait(100);
    EXPECT_TRUE(game.trace("store").empty());  // not before 500 ms
    tapImage(game, "play.png");
    // With the 100 ms before it, this makes at least 600 ms since the release, past the 500 ms
    // delay, while Play has already started to leave the menu.
    game.wait(500);

    const auto store = game.trace("store");
    // Exactly one entry: leaving the menu neither loses the request nor sends it twice.
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]["package"], game.ctx().links.storePackageName);
    EXPECT_EQ(store[0]["stores"], nlohmann::json::array({"google"}));
    EXPECT_EQ(gameData(game)["rateUs"], 1);

    // Back in the menu, a toggle writes its member and keeps the one Rate us stored.
    tapImage(game, "back-btn.png");
    game.wait(kFadeDoneMs);
    tapImage(game, "menuMusic.png");
    game.wait(50);
    EXPECT_EQ(gameData(game)["rateUs"], 1);
    // A new game starts with musicMute at 0, so one toggle stores 1. Together with the line above,
    // this shows that the saved file is updated and not replaced by the single member that
    // changed.
    EXPECT_EQ(gameData(game)["musicMute"], 1);
}

TEST(MainMenu, MailWithAConnectionOpensTheComposerWithTheMenuText) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    // The session flag alone stands for a connection here, so the mail button takes the path to
    // the composer instead of the alert.
    game.ctx().session.internet = 1;
    tapImage(game, "e-mail.png");
    game.wait(50);
    const auto mail = game.trace("mail");
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0]["subject"], "Brimble - Thought You Would Like It!");
    EXPECT_EQ(mail[0]["isHtml"], true);
    const std::string body = mail[0]["body"];
    // rfind() with position 0 can match only at the start, so this checks that the body begins
    // with the sentence.
    EXPECT_EQ(body.rfind("Brimble is an extremely fun strategy tower stacking game", 0), 0u);
    // The link is compared with the one loaded into the game, so the test holds no copy of it.
    EXPECT_NE(body.find(game.ctx().links.storeShortLink), std::string::npos);
}

}  // namespace
