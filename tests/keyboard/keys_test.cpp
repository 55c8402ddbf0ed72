// The keyboard on every screen: Escape and Backspace do what the screen's back or pause
// button does, P pauses and resumes a level, Enter and Space answer an alert or the
// rating prompt. Each key is checked against a tap on its button (the same trace, the same
// state), and where it must do nothing against no input at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/level_scene.h"
#include "game/levels/shape_catalogue.h"
#include "game/keys/keyboard.h"
#include "key_runs.h"
#include "level_runs.h"
#include "engine/ui/alerts.h"

namespace keytest {
namespace {

// The same screen before its stars are all shown: its exits are not yet enabled.
const Reach kLevelCompleteCounting = [](Game& game) {
    stackFiveBoxes(game);
    waitUntil(game, [&] { return !shownButton(game, "menuButton").is_null(); }, 12000);
    ASSERT_FALSE(activeButtonShown(game, "menuButton"));
};
// During the stack's count-down, which the pause button may interrupt.
const Reach kLevelCountingDown = [](Game& game) {
    openScene(game, "balance_level2");
    for (int i = 0; i < 5 && levelPhase(game) != "counting"; ++i) {
        dropBox(game, 160, 80, 100);
        game.wait(1500);
    }
    waitUntil(game, [&] { return levelPhase(game) == "counting"; }, 3000);
};
// Help sliding to its second page: its buttons are off until the strip arrives.
const Reach kHelpSliding = [](Game& game) {
    kHelpScene(game);
    tapShownButton(game, "helpNext1");
    game.wait(200);
};
// The level selection asked to go back: its fade runs, and the scene being left still shows.
const Reach kLevelSelectionLeaving = [](Game& game) {
    kLevelSelection(game);
    tapShownButton(game, "backButton");
    game.wait(50);
};

using Expect = std::function<void(Game&)>;

Expect inScene(std::string scene) {
    return [scene](Game& game) {
        EXPECT_EQ(currentScene(game), scene);
        EXPECT_EQ(sceneNames(game), std::vector<std::string>{scene}) << "one change of scene";
    };
}
Expect inPhase(std::string phase) {
    return [phase](Game& game) { EXPECT_EQ(levelPhase(game), phase); };
}

struct TapCase {
    const char* screen;
    Reach reach;
    const char* key;
    const char* button;  // the button the key stands for there
    double afterMs;
    Expect expect;       // what the key (and the tap) did
};

void checkKeyAgainstTap(const TapCase& c) {
    SCOPED_TRACE(testing::Message() << c.screen << ": key " << c.key << " as a tap on " << c.button);
    Twins t = keyAgainstTap(c.reach, c.key, c.button, c.afterMs);
    expectAlike(t);
    c.expect(*t.keyed);
}

}  // namespace

TEST(Keys, EscapeBackspaceAndPDoWhatTheLevelsPauseAndResumeButtonsDo) {
    auto pausedWithItsOverlay = [](Game& game) {
        EXPECT_EQ(levelPhase(game), "paused");
        EXPECT_TRUE(shows(game, "quit.png"));
        EXPECT_TRUE(shows(game, "resume.png"));
    };
    auto playingAgain = [](Game& game) {
        EXPECT_EQ(levelPhase(game), "playing");
        EXPECT_FALSE(shows(game, "quit.png"));
    };
    for (const char* key : {"Escape", "Backspace", "P", "Shift+P"}) {
        checkKeyAgainstTap({"a level playing", kLevelPlaying, key, "pauseButton", 1100, pausedWithItsOverlay});
        checkKeyAgainstTap({"a paused level", kLevelPaused, key, "resumeButton", 300, playingAgain});
    }
    // The count-down does not hold the pause button back, so neither does it the key.
    checkKeyAgainstTap({"a level counting down", kLevelCountingDown, "P", "pauseButton", 300, inPhase("paused")});
}

TEST(Keys, EscapeAndBackspaceTakeEachScreensWayBack) {
    const TapCase cases[] = {
        {"the level selection", kLevelSelection, "Escape", "backButton", 500, inScene("balance_menu")},
        {"the level selection", kLevelSelection, "Backspace", "backButton", 500, inScene("balance_menu")},
        {"help", kHelpScene, "Escape", "helpBack", 500, inScene("balance_menu")},
        {"help", kHelpScene, "Backspace", "helpBack", 500, inScene("balance_menu")},
        {"the hint before level 5", kLevel5Hint, "Escape", "tapToContinue", 500, inScene("balance_level5")},
        {"the hint before level 1", kLevel1Hint, "Backspace", "hintBack", 500, inScene("balance_level1")},
        {"the level-failed screen", kLevelFailed, "Escape", "levelsButton", 500, inScene("balance_levelSelection")},
        {"the level-complete screen", kLevelComplete, "Backspace", "menuButton", 500, inScene("balance_menu")},
    };
    for (const auto& c : cases) checkKeyAgainstTap(c);
}

TEST(Keys, EscapeInHelpOverAPausedLevelClosesThePopupAndLeavesTheLevelPaused) {
    checkKeyAgainstTap({"help as a popup", kHelpPopup, "Escape", "helpBack", 300, [](Game& game) {
                            EXPECT_EQ(game.engine().scenes().popupName(), "");
                            EXPECT_EQ(currentScene(game), "balance_level2");
                            EXPECT_EQ(levelPhase(game), "paused");
                            EXPECT_TRUE(shows(game, "quit.png"));
                        }});
    // P means nothing to help, and the popup lets no key reach the paused level beneath.
    Twins t = keyAgainstNothing(kHelpPopup, "P", 300);
    expectAlike(t);
    EXPECT_EQ(t.keyed->engine().scenes().popupName(), "balance_help");
}

TEST(Keys, TheRatingPromptAnswersNoToEscapeAndYesToEnterAndSpace) {
    auto closed = [](Game& game) { EXPECT_EQ(game::shownRatingPrompt(game.ctx()), nullptr); };
    // Without a connection Yes keeps the prompt open under the connection alert.
    auto yesWithoutConnection = [](Game& game) {
        EXPECT_NE(game::shownRatingPrompt(game.ctx()), nullptr);
        ASSERT_EQ(game.trace("alert").size(), 1u);
        EXPECT_EQ(game.trace("alert")[0]["title"], "Connection Error!!");
    };
    const TapCase cases[] = {
        {"the rating prompt", kRatingPrompt, "Escape", game::kRatingNoButton, 100, closed},
        {"the rating prompt", kRatingPrompt, "Backspace", game::kRatingNoButton, 100, closed},
        {"the rating prompt", kRatingPrompt, "Return", game::kRatingYesButton, 100, yesWithoutConnection},
        {"the rating prompt", kRatingPrompt, "Space", game::kRatingYesButton, 100, yesWithoutConnection},
    };
    for (const auto& c : cases) checkKeyAgainstTap(c);
}

TEST(Keys, AnAlertAnswersWithItsLastButtonToEscapeAndItsFirstToEnter) {
    struct Case {
        const char* key;
        int answer;  // 0: none, the alert stays
    };
    const Case cases[] = {{"Escape", 2}, {"Backspace", 2}, {"Return", 1}, {"Keypad Enter", 1},
                          {"Space", 1},  {"P", 0},         {"Tab", 0},    {"Alt+Return", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Over a level that is playing: the alert takes the key, and the level goes on.
        auto game = gameAt(kLevelPlaying);
        std::vector<int> answers;
        game->ui().alerts().show("Leave?", "Really?", {"Yes", "No"}, [&](int i) { answers.push_back(i); });
        game->run(std::string("key ") + c.key + "\nwait 100");
        EXPECT_EQ(answers, c.answer ? std::vector<int>{c.answer} : std::vector<int>{});
        EXPECT_EQ(game->ui().alerts().any(), c.answer == 0);
        EXPECT_EQ(levelPhase(*game), "playing");
        EXPECT_TRUE(game->trace("sound").empty()) << "no button of the level was pressed";
    }
}

TEST(Keys, ThePromotionAlertDeclinesToEscapeAndOpensThePageToEnter) {
    // Its declining "Not Now" comes first, its "Show Me!" last.
    const std::pair<const char*, std::size_t> cases[] = {{"Escape", 0}, {"Backspace", 0}, {"Return", 1}, {"Space", 1}};
    for (const auto& [key, pagesOpened] : cases) {
        SCOPED_TRACE(key);
        auto game = gameAt(kMainMenu);
        game::anim::checkoutApp(game->ctx());
        game->run(std::string("key ") + key + "\nwait 100");
        EXPECT_FALSE(game->ui().alerts().any());
        EXPECT_EQ(game->trace("url").size(), pagesOpened);
    }
}

TEST(Keys, AOneButtonAlertOfTheGameClosesToEitherKeyAsItsButtonWould) {
    for (const char* key : {"Escape", "Return"}) {
        SCOPED_TRACE(key);
        auto game = gameAt(kLevelSelection);
        game->ctx().ui.alerts().show("Note:", "Locked.", {"OK"});
        game->run(std::string("key ") + key + "\nwait 100");
        EXPECT_FALSE(game->ui().alerts().any());
        EXPECT_EQ(currentScene(*game), "balance_levelSelection") << "the key went no further than the alert";
        EXPECT_TRUE(sceneNames(*game).empty());
    }
}

TEST(Keys, KeysDoNothingWhereTheScreenHasNoButtonForThem) {
    struct Case {
        const char* screen;
        Reach reach;
        const char* key;
    };
    const Case cases[] = {
        // Escape and Backspace on the main menu ask "Quit?" (quit_keys_test.cpp).
        {"the main menu", kMainMenu, "P"},           {"the main menu", kMainMenu, "Return"},
        {"the main menu", kMainMenu, "Space"},       {"a level playing", kLevelPlaying, "Return"},
        {"a level playing", kLevelPlaying, "Space"}, {"a level playing", kLevelPlaying, "Ctrl+P"},
        {"a level playing", kLevelPlaying, "Alt+Escape"}, {"a level playing", kLevelPlaying, "F11"},
        {"a level playing", kLevelPlaying, "Alt+Return"}, {"the level selection", kLevelSelection, "P"},
        {"the level selection", kLevelSelection, "Return"}, {"help", kHelpScene, "P"},
        {"the level-failed screen", kLevelFailed, "P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << ": key " << c.key);
        Twins t = keyAgainstNothing(c.reach, c.key, 500);
        expectAlike(t);
    }
}

TEST(Keys, AKeyActsNotWhereItsButtonWouldNot) {
    // Each key is still the tap: where the tap does nothing but its click, so does the key.
    const TapCase cases[] = {
        {"a fade under way", kLevelSelectionLeaving, "Escape", "backButton", 500,
         [](Game& game) {
             EXPECT_EQ(currentScene(game), "balance_menu");
             EXPECT_TRUE(sceneNames(game).empty()) << "no second change of scene";
         }},
        {"a level behind its start gate", kLevelBehindItsGate, "Escape", "pauseButton", 500, inPhase("gate")},
        {"a level behind its start gate", kLevelBehindItsGate, "P", "pauseButton", 500, inPhase("gate")},
        {"the level-complete screen counting its stars", kLevelCompleteCounting, "Escape", "menuButton", 100,
         [](Game& game) {
             EXPECT_EQ(currentScene(game), "balance_level2");
             EXPECT_TRUE(sceneNames(game).empty());
         }},
        {"help sliding to a page", kHelpSliding, "Escape", "helpBack", 100, [](Game& game) {
             EXPECT_EQ(currentScene(game), "balance_help");
             EXPECT_TRUE(sceneNames(game).empty());
         }},
    };
    for (const auto& c : cases) checkKeyAgainstTap(c);
}

TEST(Keys, AKeyHeldDownActsOnceTheRepeatsDoNothing) {
    auto game = gameAt(kLevelPlaying);
    engine::KeyPress escape{.name = "Escape"};
    engine::KeyPress repeat = escape;
    repeat.repeat = true;
    game->engine().postKey(escape);
    for (int i = 0; i < 5; ++i) game->engine().postKey(repeat);
    game->wait(300);
    EXPECT_EQ(levelPhase(*game), "paused") << "the repeats do not resume the level";
}

TEST(Keys, KeyMeaningsFollowTheKeyMap) {
    struct Case {
        const char* key;
        std::optional<game::KeyMeaning> meaning;
    };
    using M = game::KeyMeaning;
    const Case cases[] = {
        {"Escape", M::back},         {"Backspace", M::back},      {"Shift+Escape", M::back},
        {"P", M::togglePause},       {"Return", M::confirm},      {"Keypad Enter", M::confirm},
        {"Space", M::confirm},       {"Alt+Return", std::nullopt}, {"Ctrl+Backspace", std::nullopt},
        {"F11", std::nullopt},       {"Tab", std::nullopt},       {"Left", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto key = engine::parseKeyPress(c.key);
        ASSERT_TRUE(key);
        EXPECT_EQ(game::meaningOf(*key), c.meaning);
    }
}

}  // namespace keytest
