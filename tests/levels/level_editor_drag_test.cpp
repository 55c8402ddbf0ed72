// The level editor's picture of the field: a line dragged by its grip lands on the nearest
// height the checks allow; a drag that ends where it began, is cancelled or starts away
// from the lines changes nothing; and the -/+ buttons move the pictured lines too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_editor_fixture.h"

namespace {

using editor_test::At;
using editor_test::kOpenEditor;
using editor_test::LevelEditor;
using harness::showsText;
using nlohmann::json;

// The picture shows the field at 0.4 of its size: a screen unit is 2.5 field units.
constexpr double kFieldUnitsPerScreenUnit = 2.5;

std::string drag(At from, int byY) {
    return "drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(from.x) + " " +
           std::to_string(from.y + byY) + " 200\nwait 50\n";
}

struct DragCase {
    const char* what;
    const char* grip;   // the dump id of the grip the touch goes down on
    int downOffsetY;    // where on or beside the grip it goes down
    int byY;            // how far it moves (screen units)
    double targetLine, bottomLine;
    bool unsaved;
};

// A fresh level has its target line at 150 and its bottom line at 400.
const DragCase kDrags[] = {
    {"the target line moved down", "targetLineHandle", 0, 20, 200, 400, true},
    {"the bottom line moved up", "bottomLineHandle", 0, -40, 150, 300, true},
    {"a grip taken off its middle moves by the finger's way, not to it", "targetLineHandle", 6, -20, 100, 400, true},
    {"the target line stops 30 above the bottom line", "targetLineHandle", 0, 200, 370, 400, true},
    {"the bottom line stops 30 below the target line", "bottomLineHandle", 0, -200, 150, 180, true},
    {"the target line stops at the field's top limit", "targetLineHandle", 0, -100, 40, 400, true},
    {"the bottom line stops at the field's bottom limit", "bottomLineHandle", 0, 100, 150, 440, true},
    {"a drag of no length changes nothing", "targetLineHandle", 0, 0, 150, 400, false},
};

TEST_F(LevelEditor, ADraggedLineLandsOnTheNearestAllowedHeight) {
    std::string script = kOpenEditor + "snapshot open\n";
    for (const DragCase& c : kDrags) script += "restore open\n" + drag({at(c.grip).x, at(c.grip).y + c.downOffsetY}, c.byY) + "state -\n";
    const auto states = run(script);
    ASSERT_EQ(states.size(), std::size(kDrags));
    for (std::size_t i = 0; i < states.size(); ++i) {
        const DragCase& c = kDrags[i];
        const json& editor = states[i]["editor"];
        EXPECT_EQ(editor["targetLine"], c.targetLine) << c.what;
        EXPECT_EQ(editor["bottomLine"], c.bottomLine) << c.what;
        EXPECT_EQ(editor["unsaved"], c.unsaved) << c.what;
        // The picture shows the line where it landed, and the -/+ row's label says so.
        const json* grip = object(states[i], "name", c.grip);
        ASSERT_NE(grip, nullptr) << c.what;
        const double landed = std::string(c.grip) == "targetLineHandle" ? c.targetLine : c.bottomLine;
        const double startedAt = std::string(c.grip) == "targetLineHandle" ? 150 : 400;
        EXPECT_DOUBLE_EQ((*grip)["y"].get<double>(), at(c.grip).y + (landed - startedAt) / kFieldUnitsPerScreenUnit)
            << c.what;
        EXPECT_TRUE(showsText(states[i], "Target line " + std::to_string(static_cast<int>(c.targetLine)))) << c.what;
        EXPECT_TRUE(showsText(states[i], "Bottom line " + std::to_string(static_cast<int>(c.bottomLine)))) << c.what;
    }
}

TEST_F(LevelEditor, ALineAcrossTheFieldIsTakenAwayFromItsGrip) {
    // The grip of the bottom line is at the right end; the line is taken at its left end too.
    const At grip = at("bottomLineHandle");
    const auto states = run(kOpenEditor + drag({at("targetLineHandle").x, grip.y + 3}, -20) + "state -\n");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["editor"]["bottomLine"], 350);
    EXPECT_EQ(states[0]["editor"]["targetLine"], 150);
}

TEST_F(LevelEditor, ADragThatChangesNothingLeavesTheLevelAsSaved) {
    const At target = at("targetLineHandle");
    const std::string there = std::to_string(target.x) + " " + std::to_string(target.y);
    const std::string away = std::to_string(target.x) + " " + std::to_string(target.y + 30);
    const std::string between = std::to_string(target.x) + " " + std::to_string((target.y + at("bottomLineHandle").y) / 2);
    const auto states = run(kOpenEditor +
                            // Down on the line, away and back, up where it went down.
                            "down " + there + "\nwait 50\nmove " + away + "\nwait 50\nstate -\nmove " + there +
                            "\nwait 50\nup " + there + "\nwait 50\nstate -\n" +
                            // A drag begun between the lines takes neither.
                            "drag " + between + " " + away + " 200\nwait 50\nstate -\n" +
                            // A touch cancelled mid-drag (a dialog of the system) puts the line back.
                            "down " + there + "\nwait 50\nmove " + away + "\nwait 50\ncancel " + away + "\nwait 50\nstate -\n" +
                            "key Escape\nwait 1500\nstate -\n");
    ASSERT_EQ(states.size(), 5u);
    // Mid-drag the pictured line follows the finger; the level changes only at the release.
    EXPECT_EQ((*object(states[0], "name", "targetLineHandle"))["y"], target.y + 30);
    EXPECT_EQ(states[0]["editor"]["targetLine"], 150);
    EXPECT_TRUE(showsText(states[0], "Target line 225"));  // where it would land, 30 * 2.5 lower
    EXPECT_TRUE(showsText(states[1], "Target line 150"));
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(states[i]["editor"]["targetLine"], 150) << i;
        EXPECT_EQ(states[i]["editor"]["bottomLine"], 400) << i;
        EXPECT_EQ(states[i]["editor"]["unsaved"], false) << i;
    }
    EXPECT_EQ((*object(states[3], "name", "targetLineHandle"))["y"], target.y);
    EXPECT_EQ(states[4]["scene"], "balance_packs");  // nothing to save: Back asks nothing
}

TEST_F(LevelEditor, ThePlusAndMinusButtonsMoveThePicturedLines) {
    const auto states = run(kOpenEditor + tap("targetMoreButton", 2) + tap("bottomLessButton") + "state -\n");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["editor"]["targetLine"], 170);
    EXPECT_EQ(states[0]["editor"]["bottomLine"], 390);
    EXPECT_EQ(states[0]["editor"]["unsaved"], true);
    EXPECT_DOUBLE_EQ((*object(states[0], "name", "targetLineHandle"))["y"].get<double>(), at("targetLineHandle").y + 8);
    EXPECT_DOUBLE_EQ((*object(states[0], "name", "bottomLineHandle"))["y"].get<double>(), at("bottomLineHandle").y - 4);
}

}  // namespace
