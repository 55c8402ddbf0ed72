// The window minimised or left for another: a level that is playing pauses as its pause
// button would pause it, and the player comes back to the pause overlay; anywhere else the
// window's going changes nothing but the application suspend that minimising brings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_runs.h"

namespace keytest {
namespace {

double nowMs(Game& game) { return game.state()["timeMs"].get<double>(); }

}  // namespace

TEST(WindowFocus, MinimisingAPlayingLevelPausesItAndTheOverlayAwaitsTheReturn) {
    auto game = gameAt(kLevelPlaying);
    game->run("minimize");
    EXPECT_EQ(levelPhase(*game), "paused");
    EXPECT_TRUE(game->engine().suspended());
    const double frozenAt = nowMs(*game);
    game->wait(5000);
    EXPECT_EQ(nowMs(*game), frozenAt) << "the clock stands still while minimised";
    game->run("restore\nwait 1100");
    EXPECT_FALSE(game->engine().suspended());
    EXPECT_EQ(levelPhase(*game), "paused") << "the return does not resume the level";
    EXPECT_TRUE(shows(*game, "quit.png"));
    EXPECT_TRUE(shows(*game, "resume.png"));
    // The pause came first, then the suspend held every channel.
    const auto channels = game->trace("channel");
    ASSERT_FALSE(channels.empty());
    EXPECT_EQ(channels.front()["op"], "pause");
    // Resume is the player's, when ready.
    tapShownButton(*game, "resumeButton");
    game->wait(100);
    EXPECT_EQ(levelPhase(*game), "playing");
}

TEST(WindowFocus, LosingTheFocusPausesAPlayingLevelAndTheClockRunsOn) {
    auto game = gameAt(kLevelPlaying);
    game->run("unfocus");
    EXPECT_EQ(levelPhase(*game), "paused");
    EXPECT_FALSE(game->engine().suspended());
    const double before = nowMs(*game);
    game->run("wait 1100\nfocus\nwait 100");
    EXPECT_GT(nowMs(*game), before + 1000);
    EXPECT_EQ(levelPhase(*game), "paused");
    EXPECT_TRUE(shows(*game, "quit.png"));
}

TEST(WindowFocus, TheWindowsGoingPausesAsThePauseButtonDoes) {
    // Unfocusing is the tap on the pause button at the same step: the same sounds, the
    // same overlay, the same state.
    const std::string tap = "tap " + shownButton(*gameAt(kLevelPlaying), "pauseButton")["x"].dump() + " " +
                            shownButton(*gameAt(kLevelPlaying), "pauseButton")["y"].dump();
    Twins t{gameAt(kLevelPlaying), gameAt(kLevelPlaying)};
    t.keyed->run(std::string(kOneStep) + "\nunfocus\nwait 1100");
    t.other->run(tap + "\nwait 1100");
    expectAlike(t);
}

TEST(WindowFocus, APieceHeldWhenTheWindowGoesIsLetGoAndTheLevelPauses) {
    for (const char* going : {"minimize", "unfocus"}) {
        SCOPED_TRACE(going);
        auto game = gameAt(kLevelPlaying);
        game->run("down 160 60\nmove 150 100");
        ASSERT_NE(game->engine().input().focus(), nullptr) << "the piece is held";
        game->run(going);
        EXPECT_EQ(game->engine().input().focus(), nullptr);
        EXPECT_EQ(levelPhase(*game), "paused");
    }
}

TEST(WindowFocus, APausedLevelStaysPausedAndTheOverlayIsNotBuiltTwice) {
    for (const char* going : {"minimize\nrestore", "unfocus\nfocus"}) {
        SCOPED_TRACE(going);
        auto game = gameAt(kLevelPaused);
        game->run(going);
        game->wait(300);
        EXPECT_EQ(levelPhase(*game), "paused");
        EXPECT_EQ(countShown(*game, "quit.png"), 1);
        EXPECT_TRUE(game->trace("sound").empty()) << "no button was pressed";
    }
}

TEST(WindowFocus, OutsideAPlayingLevelTheWindowsGoingChangesNothingElse) {
    struct Case {
        const char* screen;
        Reach reach;
    };
    const Case cases[] = {
        {"the main menu", kMainMenu},
        {"the level selection", kLevelSelection},
        {"help", kHelpScene},
        {"a hint", kLevel5Hint},
        {"a level behind its start gate", kLevelBehindItsGate},
        {"help over a paused level", kHelpPopup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Minimised is the bare suspend; the focus lost, nothing at all.
        Twins minimised{gameAt(c.reach), gameAt(c.reach)};
        minimised.keyed->run("minimize\nwait 500\nrestore\nwait 500");
        minimised.other->run("suspend\nwait 500\nresume\nwait 500");
        expectAlike(minimised);
        Twins unfocused{gameAt(c.reach), gameAt(c.reach)};
        unfocused.keyed->run("unfocus\nwait 500\nfocus\nwait 500");
        unfocused.other->run("wait 17\nwait 500\nwait 17\nwait 500");
        expectAlike(unfocused);
    }
}

}  // namespace keytest
