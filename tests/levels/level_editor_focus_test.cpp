// The level editor by keys: the focus ring reads its controls top to bottom, each row left
// to right, passing the field's picture by (a ring cannot drag: the -/+ buttons move the
// lines), and stays on a shape switch that Enter turns on or off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/focus_navigator.h"
#include "harness/headless_game.h"

namespace {

constexpr double kSettleMs = 1500;

std::vector<std::string> ringOrder(harness::HeadlessGame& game) {
    std::vector<std::string> names;
    for (engine::DisplayObject* o : game.ui().focus().targets()) names.push_back(o->name);
    return names;
}

TEST(LevelEditorFocus, TheRingReadsTheControlsInRowsAndPassesThePictureBy) {
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = 3, .scene = "balance_levelEditor"}};
    game.wait(kSettleMs);
    std::vector<std::string> expected = {"backButton",
                                         "levelPrevButton", "levelNameButton", "levelNextButton",
                                         "addLevelButton", "deleteLevelButton", "moveUpButton", "moveDownButton",
                                         "baseButton",
                                         "targetLessButton", "targetMoreButton",
                                         "bottomLessButton", "bottomMoreButton",
                                         "delayLessButton", "delayMoreButton",
                                         "supplyLessButton", "supplyMoreButton"};
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "n1", "n2", "n3", "n4", "n5"}) {
        expected.push_back(std::string("shape") + key + "Button");
    }
    for (const char* id : {"specialButton", "blueSquaresButton", "saveButton", "tryButton"}) expected.push_back(id);
    EXPECT_EQ(ringOrder(game), expected);
}

TEST(LevelEditorFocus, EnterOnAShapeSwitchTurnsItAndTheRingStaysOnIt) {
    harness::HeadlessGame game{harness::HeadlessGame::Options{.seed = 3, .scene = "balance_levelEditor"}};
    game.wait(kSettleMs);
    const std::vector<std::string> order = ringOrder(game);
    const auto shape1 = std::find(order.begin(), order.end(), "shape1Button");
    ASSERT_NE(shape1, order.end());
    for (auto it = order.begin(); it <= shape1; ++it) game.run("key Tab");
    ASSERT_NE(game.ui().focus().focused(), nullptr);
    ASSERT_EQ(game.ui().focus().focused()->name, "shape1Button");
    game.run("key Return\nwait 100");
    EXPECT_EQ(game.state()["editor"]["pool"], nlohmann::json({"2", "3", "4", "1"}));
    ASSERT_NE(game.ui().focus().focused(), nullptr);
    EXPECT_EQ(game.ui().focus().focused()->name, "shape1Button");
    game.run("key Tab\nkey Shift+Tab\nkey Return\nwait 100");  // on and back: off again
    EXPECT_EQ(game.state()["editor"]["pool"], nlohmann::json({"2", "3", "4"}));
}

}  // namespace
