// Help reached the two ways the game offers: from the main menu as a scene, and from the
// pause overlay as a popup over the paused level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "help/scene_probe.h"
#include "engine/core/scene.h"

namespace {

TEST(HelpFlow, FromTheMenuBackReturnsToTheMenu) {
    harness::HeadlessGame game;
    probe::runTo(game, 1000);
    ASSERT_EQ(game.engine().scenes().currentName(), "balance_menu");
    probe::tapButton(game, "helpButton");
    probe::runTo(game, probe::now(game) + 1000);
    ASSERT_EQ(game.engine().scenes().currentName(), "balance_help");
    // The flag tells the two ways in apart: 0 here, where help is a scene, and 1 in the test
    // below, where it is a popup.
    EXPECT_EQ(game.ctx().session.popUpFlag, 0);
    probe::tapButton(game, "helpNext1");
    // A page slide takes 1000 ms and the buttons are disabled meanwhile, so Back is tapped only
    // after 1500.
    probe::runTo(game, probe::now(game) + 1500);
    probe::tapButton(game, "helpBack");
    probe::runTo(game, probe::now(game) + 1000);
    EXPECT_EQ(game.engine().scenes().currentName(), "balance_menu");
    EXPECT_EQ(game.engine().scenes().popupName(), "");
}

TEST(HelpFlow, FromThePauseOverlayBackReturnsToTheStillPausedLevel) {
    harness::HeadlessGame::Options options;
    options.scene = "balance_level1";
    harness::HeadlessGame game{options};
    probe::runTo(game, 1000);
    probe::tapButton(game, "hintButton");  // past the level's instruction
    probe::runTo(game, probe::now(game) + 2000);
    probe::tapButton(game, "pauseButton");
    probe::runTo(game, probe::now(game) + 1500);
    // A copy of the level's state, kept to compare its clock before, during and after the help.
    const probe::json paused = game.state()["level"];
    ASSERT_EQ(paused["state"], "paused");

    probe::tapButton(game, "helpButton");
    probe::runTo(game, probe::now(game) + 500);
    ASSERT_EQ(game.engine().scenes().popupName(), "balance_help");
    EXPECT_EQ(game.ctx().session.popUpFlag, 1);
    probe::tapButton(game, "helpNext1");
    // Six seconds of virtual time would show in the level's clock if the popup let it run on.
    probe::runTo(game, probe::now(game) + 6000);
    EXPECT_EQ(game.state()["level"]["clock"], paused["clock"]);  // the level waits meanwhile

    // This goes back to page 1 before leaving, while the menu test leaves straight from page 2.
    probe::tapButton(game, "helpPrev2");
    probe::runTo(game, probe::now(game) + 1500);
    probe::tapButton(game, "helpBack");
    probe::runTo(game, probe::now(game) + 1000);
    EXPECT_EQ(game.engine().scenes().popupName(), "");
    EXPECT_EQ(game.engine().scenes().currentName(), "balance_level1");
    const probe::json level = game.state()["level"];
    // Closing the popup must not resume the level: state and clock are both as they were when help
    // was opened.
    EXPECT_EQ(level["state"], "paused");
    EXPECT_EQ(level["clock"], paused["clock"]);
    EXPECT_FALSE(probe::shown(game, "helpButton").is_null()) << "the pause overlay shows again";
    EXPECT_TRUE(probe::shown(game, "helpBack").is_null());
}

}  // namespace
