// The level editor, driven by script through the real binary: a level made by its
// controls, saved and read back; controls that stop where the checks would refuse; delete
// and leaving with changes not saved both ask; a damaged file of the player's is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/pack_file.h"
#include "level_editor_fixture.h"

namespace {

using editor_test::kOpenEditor;
using editor_test::LevelEditor;
using harness::showsText;
using nlohmann::json;

// The editor's controls, by their dump ids (the fixture finds where they are drawn), and
// the pack list's way into the editor.
constexpr const char* kBase = "baseButton";
constexpr const char* kName = "levelNameButton";
constexpr const char* kAdd = "addLevelButton";
constexpr const char* kDelete = "deleteLevelButton";
constexpr const char* kTargetUp = "targetLessButton";
constexpr const char* kTargetDown = "targetMoreButton";
constexpr const char* kBottomUp = "bottomLessButton";
constexpr const char* kDelayLonger = "delayMoreButton";
constexpr const char* kSupplyLess = "supplyLessButton";
constexpr const char* kSupplyMore = "supplyMoreButton";
constexpr const char* kShape1 = "shape1Button";
constexpr const char* kShape2 = "shape2Button";
constexpr const char* kShape3 = "shape3Button";
constexpr const char* kShape4 = "shape4Button";
constexpr const char* kSpecial = "specialButton";
constexpr const char* kBlue = "blueSquaresButton";
constexpr const char* kSave = "saveButton";
constexpr editor_test::At kMyLevels{160, 462};

TEST_F(LevelEditor, ALevelMadeByTheControlsIsSavedAndReadBackAsMade) {
    // The name's field offers the next preset name on Right; the tap after it confirms.
    const std::string edits = tap(kBase) + tap(kName) + "key Right\n" + tap(kSupplyMore, 2) + tap(kTargetUp, 3) + tap(kDelayLonger) +
                              tap(kShape1) + tap(kBlue) + tap(kSpecial);
    const auto states = run(kOpenEditor + "state -\n" + edits + tap(kSave) + "state -\nalert 1\nkey Escape\nwait 1500\n" +
                            "state -\n" + tap(kMyLevels) + "wait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["scene"], "balance_levelEditor");
    for (const char* id : {"backButton", "levelPrevButton", "levelNextButton", "addLevelButton", "deleteLevelButton",
                           "moveUpButton", "moveDownButton", "baseButton", "targetLessButton", "bottomMoreButton",
                           "delayLessButton", "supplyMoreButton", "shapen5Button", "specialButton", "blueSquaresButton",
                           "saveButton"}) {
        EXPECT_TRUE(hasButton(states[0], id)) << id;
    }
    ASSERT_EQ(states[1]["alerts"].size(), 1u);
    EXPECT_EQ(states[1]["alerts"][0]["title"], "Saved");
    EXPECT_EQ(states[0]["editor"]["unsaved"], false);
    EXPECT_EQ(states[1]["editor"]["unsaved"], false);  // saved
    EXPECT_EQ(states[1]["editor"]["pool"], json({"2", "3", "4", "1"}));
    EXPECT_EQ(states[2]["scene"], "balance_packs");  // saved: Back asks nothing
    EXPECT_FALSE(states[2].contains("editor"));     // the section leaves with the editor
    EXPECT_TRUE(showsText(states[2], "My levels"));   // and the pack is on the shelf
    EXPECT_TRUE(showsText(states[3], "1 / 1: Tall Order"));
    EXPECT_TRUE(showsText(states[3], "Supply 12"));

    const game::PackRead read = readMyLevels();
    ASSERT_TRUE(read.pack) << (read.faults.empty() ? "" : read.faults.front().what);
    EXPECT_EQ(read.pack->id, "my-levels");
    ASSERT_EQ(read.pack->levels.size(), 1u);
    const game::LevelRow& row = read.pack->levels[0].row;
    EXPECT_EQ(row.name, "Tall Order");
    EXPECT_EQ(row.baseWidth, 140);
    EXPECT_EQ(row.supply, 12);
    EXPECT_EQ(row.targetLineY(), 120);
    EXPECT_EQ(row.bottomLineY(), 400);
    EXPECT_EQ(row.dropDelayMs, 5500);
    EXPECT_EQ(row.pool, (std::vector<std::string>{"2", "3", "4", "1"}));
    EXPECT_EQ(row.blueSquares, game::BlueSquareForm::marking);
    EXPECT_EQ(row.special, game::SpecialObjectKind::steadyObstacle);
}

TEST_F(LevelEditor, ControlsStopWhereTheChecksWouldRefuse) {
    // The bottom line rises until it is 30 below the target; the target then sinks no
    // further; the supply stops at 1; the last shape of the pool stays on.
    const auto states = run(kOpenEditor + tap(kBottomUp, 30) + tap(kTargetDown, 10) + tap(kSupplyLess, 15) +
                            tap(kShape2) + tap(kShape3) + tap(kShape4) + "state -\n" + tap(kSave) + "alert 1\n");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(showsText(states[0], "Bottom line 180"));
    EXPECT_TRUE(showsText(states[0], "Target line 150"));
    EXPECT_TRUE(showsText(states[0], "Supply 1"));
    // A shape in the pool shows its switch lit, one out of it dark.
    EXPECT_EQ((*object(states[0], "button", "shape4Button"))["image"], "editor-shape-on.png");
    EXPECT_EQ((*object(states[0], "button", "shape2Button"))["image"], "editor-shape-off.png");
    const game::PackRead read = readMyLevels();
    ASSERT_TRUE(read.pack);
    EXPECT_EQ(read.pack->levels[0].row.pool, (std::vector<std::string>{"4"}));
    EXPECT_EQ(read.pack->levels[0].row.bottomLineY(), 180);
}

TEST_F(LevelEditor, DeletingALevelAsksFirst) {
    const auto states = run(kOpenEditor + tap(kAdd) + "state -\n" + tap(kDelete) + "state -\nalert 2\nwait 50\nstate -\n" +
                            tap(kDelete) + "alert 1\nwait 50\nstate -\n");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_TRUE(showsText(states[0], "2 / 2: First Steps"));
    ASSERT_EQ(states[1]["alerts"].size(), 1u);
    EXPECT_EQ(states[1]["alerts"][0]["title"], "Delete level?");
    EXPECT_TRUE(showsText(states[2], "2 / 2: First Steps"));  // No keeps it
    EXPECT_TRUE(showsText(states[3], "1 / 1: First Steps"));  // Yes deletes it
}

TEST_F(LevelEditor, LeavingWithChangesNotSavedAsksAndNoKeepsThem) {
    const auto states = run(kOpenEditor + tap(kSupplyMore) + "key Escape\nwait 100\nstate -\nalert 2\nwait 100\nstate -\n" +
                            "key Escape\nwait 100\nalert 1\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 3u);
    ASSERT_EQ(states[0]["alerts"].size(), 1u);
    EXPECT_EQ(states[0]["alerts"][0]["message"], "Leave without saving?");
    EXPECT_EQ(states[1]["scene"], "balance_levelEditor");
    EXPECT_TRUE(showsText(states[1], "Supply 11"));
    EXPECT_EQ(states[2]["scene"], "balance_packs");
    EXPECT_FALSE(std::filesystem::exists(myLevels()));  // nothing written
}

TEST_F(LevelEditor, ADamagedFileIsReportedAndNeverWrittenOver) {
    std::filesystem::create_directories(myLevels().parent_path());
    const std::string damaged = R"({"format": 1, "id": "my-levels", "levels": [{"base": 5}]})";
    std::ofstream(myLevels()) << damaged;
    const auto states = run(kOpenEditor + "state -\nalert 1\n" + tap(kSupplyMore) + tap(kSave) + "state -\nalert 1\n");
    ASSERT_EQ(states.size(), 2u);
    ASSERT_EQ(states[0]["alerts"].size(), 1u);
    EXPECT_EQ(states[1]["alerts"][0]["title"], "Note:");
    std::ifstream in(myLevels());
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), damaged);
}

}  // namespace

namespace {

TEST_F(LevelEditor, ATryPlaysTheLevelAsEditedAndLeadsBackWithNothingLost) {
    const char* const tryButton = "tryButton";
    const auto states = run(kOpenEditor + tap(kSupplyMore, 3) + tap(tryButton) + "wait 1500\nstate -\nkey Escape\n" +
                            "wait 1500\ntap 160 331\nwait 1500\nstate -\nkey Escape\nwait 100\nstate -\n");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["scene"], "balance_packLevel");
    EXPECT_EQ(states[1]["scene"], "balance_levelEditor");
    EXPECT_TRUE(showsText(states[1], "Supply 13"));
    ASSERT_EQ(states[2]["alerts"].size(), 1u);  // still not saved: leaving asks
    EXPECT_EQ(states[2]["alerts"][0]["message"], "Leave without saving?");
    EXPECT_FALSE(std::filesystem::exists(myLevels()));
}

}  // namespace
