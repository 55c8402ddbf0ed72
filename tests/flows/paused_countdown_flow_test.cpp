// A level paused during its count-down holds its tick: the tick must not come back while
// the level stays paused, nor after the level has been left, when the application returns
// from the background.
#include <gtest/gtest.h>

#include "flows/flow_support.h"
#include "game/kit/sound.h"

namespace {

using namespace flowtest;

bool audible(harness::HeadlessGame& game, int channel) {
    return game.engine().audio().isPlaying(channel) && !game.engine().audio().isPaused(channel);
}

// Level 2 (no start gate) stacked up to its count-down, then paused.
void pauseDuringTheCountdown(harness::HeadlessGame& game) {
    game.wait(kFadeDoneMs);
    ASSERT_TRUE(game.engine().scenes().gotoScene("balance_level2"));
    game.wait(kFadeDoneMs);
    stackBoxes(game, 5);
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "counting"; }, 3000));
    ASSERT_TRUE(audible(game, game::anim::kTickChannel));
    game.tap(300, 16);
    game.wait(1100);
    ASSERT_EQ(levelPhase(game), "paused");
    ASSERT_FALSE(audible(game, game::anim::kTickChannel));
}

TEST(PausedCountdownFlow, TheTickStaysHeldThroughTheBackgroundUntilResume) {
    harness::HeadlessGame game;
    pauseDuringTheCountdown(game);
    game.run("suspend\nwait 100\nresume\nwait 100\n");
    EXPECT_FALSE(audible(game, game::anim::kTickChannel));
    EXPECT_TRUE(audible(game, game::anim::kMusicChannel));

    tapImage(game, "resume.png");
    game.wait(100);
    EXPECT_TRUE(audible(game, game::anim::kTickChannel));
}

TEST(PausedCountdownFlow, LeavingThePausedLevelSilencesItsTickForGood) {
    const std::pair<const char*, const char*> exits[] = {{"quit.png", "balance_menu"},
                                                        {"replay.png", "balance_level2"}};
    for (const auto& [button, scene] : exits) {
        SCOPED_TRACE(button);
        harness::HeadlessGame game;
        pauseDuringTheCountdown(game);
        tapImage(game, button);
        game.wait(kFadeDoneMs);
        ASSERT_EQ(currentScene(game), scene);
        EXPECT_FALSE(game.engine().audio().isPlaying(game::anim::kTickChannel));  // not even held

        game.run("suspend\nwait 100\nresume\nwait 100\n");
        EXPECT_FALSE(audible(game, game::anim::kTickChannel));
        EXPECT_TRUE(audible(game, game::anim::kMusicChannel));
    }
}

}  // namespace
