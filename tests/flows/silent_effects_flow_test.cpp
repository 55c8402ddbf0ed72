// With sound effects switched off in the menu, a whole level and its results screen play
// nothing but the music: no clicks, landings, tick, jingle or stars.
#include <gtest/gtest.h>

#include "flows/flow_support.h"
#include "engine/base/trace.h"

namespace {

using namespace flowtest;

TEST(SilentEffectsFlow, OnlyTheMusicPlaysThroughAWonLevel) {
    harness::HeadlessGame game;
    game.wait(kFadeDoneMs);
    tapImage(game, "menuSound.png");
    game.wait(50);
    game.engine().trace().clear();

    ASSERT_TRUE(game.engine().scenes().gotoScene("balance_level2"));
    game.wait(kFadeDoneMs);
    stackBoxes(game, 5);
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "counting"; }, 3000));
    ASSERT_TRUE(waitUntil(game, [&] { return levelPhase(game) == "won"; }, 8000));
    game.wait(3000);
    tapImage(game, "menu.png");
    game.wait(kFadeDoneMs);
    ASSERT_EQ(currentScene(game), "balance_menu");

    EXPECT_TRUE(soundFiles(game).empty());
    EXPECT_TRUE(game.engine().audio().isPlaying(1));  // the music goes on
    EXPECT_FALSE(game.engine().audio().isPlaying(2));
}

}  // namespace
