// The built-in levels as read from their data file, and the shape catalogue they draw on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/content_size.h"
#include "game/levels/built_in_levels.h"
#include "game/levels/level_row.h"
#include "game/levels/level_shapes.h"
#include "game/levels/shape_catalogue.h"

namespace game {
namespace {

// Compares the built-in level rows and the shape catalogue with expected values written out by
// hand, one aspect of the data per test. A row refers to shapes by string key and a shape refers
// to physics entries by a number counted from 1, so the tests follow both links, from pool key to
// shape and from entry number to body. Many expectations are sets or maps keyed by level number,
// and a level left out of one is expected to have the default or opposite value. Adding a level or
// changing a row therefore means updating several of these tables together.
TEST(LevelTable, FifteenRowsInOrderWithTheirLines) {
    // Checked first and fatally: the loop below reads a fixed fifteen rows, so a different count
    // ends the test here.
    ASSERT_EQ(levelTable().size(), 15u);
    // bottom line y, target line y, base width, drop delay
    struct Row {
        // In each row the target's y is smaller than the bottom line's, as y grows downward. Level
        // 1 has 318 - 234 = 84 units between the two.
        float bottom, target, base;
        double delay;
    };
    const Row rows[] = {
        {318, 234, 260, 5000}, {290, 192, 260, 5000}, {262, 158, 260, 5000}, {261, 137, 260, 5000},
        {261, 109, 260, 5000}, {303, 205, 210, 5000}, {275, 152, 140, 5000}, {263, 137, 210, 5000},
        {235, 124, 140, 5000}, {236, 110, 210, 5000}, {262, 158, 70, 2000},  {297, 177, 70, 2000},
        {275, 151, 70, 2000},  {248, 136, 140, 2000}, {226, 108, 70, 2000},
    };
    // Levels count from 1 and the array from 0, so level 15 is compared with rows[14].
    for (int n = 1; n <= 15; ++n) {
        const LevelRow* desc = findLevel(n);
        // Fatal, because each check after it reads through the pointer.
        ASSERT_NE(desc, nullptr);
        const Row& row = rows[n - 1];
        EXPECT_EQ(desc->number, n);
        EXPECT_EQ(desc->sceneName(), "balance_level" + std::to_string(n));
        EXPECT_FLOAT_EQ(desc->bottomLineY(), row.bottom) << n;
        EXPECT_FLOAT_EQ(desc->targetLineY(), row.target) << n;
        EXPECT_FLOAT_EQ(desc->baseWidth, row.base) << n;
        EXPECT_EQ(desc->dropDelayMs, row.delay) << n;
        ASSERT_EQ(desc->baseOutline.size(), 6u) << n;
        // Each outline is about as wide as its image and pointed at both ends.
        float left = 0, right = 0;
        // Both extents start at 0, so the width comes out right only for an outline with points on
        // either side of x = 0, as one drawn around its own centre has.
        for (const engine::Vec2& v : desc->baseOutline) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            EXPECT_LE(std::abs(v.y), 10) << n;
        }
        // The tolerance lets a base of 70 have an outline between 64 and 76 wide.
        EXPECT_NEAR(right - left, row.base, 6) << n;
        for (const std::string& key : desc->pool) EXPECT_NE(findShape(key), nullptr) << n << " " << key;
    }
    // Single coordinates pin down what the width and height checks above would let through, such
    // as a corner moved by a unit or two.
    EXPECT_FLOAT_EQ(findLevel(6)->baseOutline[1].y, -9.5f);
    EXPECT_FLOAT_EQ(findLevel(15)->baseOutline[5].x, -34.5f);
    // 100 is none of the widths in use (70, 140, 210, 260). Such a width gives an empty outline,
    // not the nearest one.
    EXPECT_TRUE(baseOutlineForWidth(100).empty());
    // The numbers just outside the range give null and are not clamped to the first or last level.
    EXPECT_EQ(findLevel(0), nullptr);
    EXPECT_EQ(findLevel(16), nullptr);
}

TEST(LevelTable, PoolsHoldTheShapesTheCatalogueNamesForEachLevel) {
    // The catalogue lists, per shape, the levels whose pool holds it: both tables must agree.
    const std::map<std::string, std::set<int>> levelsOf = {
        {"1", {2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15}}, {"2", {1, 2, 3, 8, 10, 12, 15}},
        {"3", {4, 5, 7, 10, 11, 15}},                    {"4", {4, 5, 10, 15}},
        {"5", {2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15}},     {"6", {1, 2, 3, 8, 9, 11, 13, 15}},
        {"7", {1, 3, 4, 5, 11, 12, 14, 15}},             {"8", {5, 8, 10, 13, 15}},
        {"n1", {3, 8, 10, 11, 14, 15}},                  {"n2", {5, 6, 10, 12, 14, 15}},
        {"n3", {4, 6, 10, 12, 13, 14, 15}},              {"n4", {1, 7, 9, 11, 13, 14, 15}},
        {"n5", {2, 8, 9, 11, 14, 15}},
    };
    for (const auto& [key, levels] : levelsOf) {
        for (int n = 1; n <= 15; ++n) {
            const auto& pool = findLevel(n)->pool;
            bool holds = std::find(pool.begin(), pool.end(), key) != pool.end();
            // Comparing two booleans tests both directions: a shape missing from a pool that
            // should hold it fails, and so does one in a pool it is not listed for.
            EXPECT_EQ(holds, levels.count(n) == 1) << "shape " << key << " level " << n;
        }
    }
    // Level 15 stands in all thirteen lists above, so a size of 13 also rules out a repeated key
    // or one the map does not know.
    EXPECT_EQ(findLevel(15)->pool.size(), 13u);
}

TEST(LevelTable, BlueSquaresExactlyWhereThePoolHoldsOne) {
    for (const LevelRow& desc : levelTable()) {
        bool holdsBlue = std::find(desc.pool.begin(), desc.pool.end(), "1") != desc.pool.end();
        // The form must follow the pool: adding shape "1" to a level's pool, or taking it out,
        // means changing blueSquares in the same row.
        EXPECT_EQ(desc.blueSquares != BlueSquareForm::none, holdsBlue) << desc.number;
        bool clears = desc.blueSquares == BlueSquareForm::markingClearsCountingFlag;
        EXPECT_EQ(clears, desc.number == 12 || desc.number == 14 || desc.number == 15) << desc.number;
    }
}

TEST(LevelTable, GatesSpecialObjectsAndForms) {
    using S = SpecialObjectKind;
    // Levels 1, 2 and 4 are absent here and are expected to have S::none.
    const std::map<int, S> specials = {{3, S::steadyObstacle}, {8, S::steadyObstacle}, {10, S::steadyObstacle},
                                       {5, S::movingObject},   {6, S::movingObject},   {7, S::movingObject},
                                       {9, S::movingObject},   {11, S::movingObject},  {13, S::movingObject},
                                       {12, S::bomb},          {14, S::bomb},          {15, S::bomb}};
    const std::set<int> gated = {1, 3, 5, 11, 12};
    const std::set<int> pauseOnRelease = {1, 5, 11, 12};
    const std::set<int> keepsFlag = {12, 14, 15};
    const std::set<int> noPauseObject = {1, 2, 4, 12, 14};
    for (const LevelRow& desc : levelTable()) {
        const int n = desc.number;
        auto it = specials.find(n);
        EXPECT_EQ(desc.special, it == specials.end() ? S::none : it->second) << n;
        EXPECT_EQ(desc.gate.has_value(), gated.count(n) == 1) << n;
        EXPECT_EQ(desc.pauseSoundOnRelease, pauseOnRelease.count(n) == 1) << n;
        EXPECT_EQ(desc.keepsNotMadePhysicsUntilDrop, keepsFlag.count(n) == 1) << n;
        // This set names the exceptions, hence the comparison with 0. Levels 1, 2 and 4 have no
        // special object, 12 and 14 have a bomb but the flag off, and 15 is the one bomb level
        // with it on.
        EXPECT_EQ(desc.specialObjectToPauseOverlay, noPauseObject.count(n) == 0) << n;
        // Obstacle and collision form go together: levels 3, 8 and 10 have both, and a row with
        // just one of them fails.
        EXPECT_EQ(desc.collision == CollisionForm::obstacleBand, desc.special == S::steadyObstacle) << n;
        EXPECT_EQ(desc.collision == CollisionForm::levelOne, n == 1) << n;
        EXPECT_EQ(desc.dragLift, n == 1 ? 20.0f : 0.0f) << n;
        EXPECT_EQ(desc.cancelledTouchDrops, n == 1) << n;
        EXPECT_EQ(desc.completionPeriodMs, n == 15 ? 500.0 : 50.0) << n;
        EXPECT_EQ(desc.completionLandedOnly, n == 15) << n;
    }
    // The gate is an optional, and reading an empty one is undefined. Levels 3, 1 and 5, read from
    // here on, are all in the gated set.
    const StartGate& three = *findLevel(3)->gate;
    EXPECT_EQ(three.instructionImage, "level-3-text.png");
    EXPECT_TRUE(three.firstPieceShown);
    const StartGate& one = *findLevel(1)->gate;
    EXPECT_EQ(one.instructionImage, "level-1-instration.png");
    EXPECT_FLOAT_EQ(one.buttonOffsetY, 155);
    EXPECT_FALSE(one.firstPieceShown);
    EXPECT_FLOAT_EQ(findLevel(5)->gate->instructionOffsetY, -30);
}

TEST(LevelTable, BombsBarsHintsAndSupplyOfEachLevel) {
    const std::map<int, std::string> hints = {{1, "level1Hint"}, {2, "level2Hint"}, {5, "level5Hint"}, {12, "level12Hint"}};
    for (const LevelRow& row : levelTable()) {
        const int n = row.number;
        auto hint = hints.find(n);
        // The eleven levels without an entry must have an empty scene name.
        EXPECT_EQ(row.hintScene, hint == hints.end() ? "" : hint->second) << n;
        EXPECT_EQ(row.supply, 10) << n;
        EXPECT_EQ(row.name, "Level " + std::to_string(n));
        // Bar values are compared for levels 3, 8 and 10 only; in other rows they are left
        // unchecked.
        if (row.special == SpecialObjectKind::steadyObstacle) {
            EXPECT_FLOAT_EQ(row.bar.width, n == 3 ? 106 : 86) << n;
            // Fatal, so the reads of outline[2] and outline[5] further down are not reached with a
            // shorter outline.
            ASSERT_EQ(row.bar.outline.size(), 6u) << n;
        }
    }
    // Level 12's flash sits lower; level 15's bomb acts at once and goes at a win.
    EXPECT_EQ(findLevel(12)->bomb.handlerDelayMs, 500);
    EXPECT_FLOAT_EQ(findLevel(12)->bomb.explosionOffsetY, 20);
    EXPECT_FALSE(findLevel(12)->bomb.removedAtWin);
    EXPECT_EQ(findLevel(14)->bomb.handlerDelayMs, 500);
    EXPECT_FLOAT_EQ(findLevel(14)->bomb.explosionOffsetY, 0);
    EXPECT_EQ(findLevel(15)->bomb.handlerDelayMs, 30);
    EXPECT_TRUE(findLevel(15)->bomb.removedAtWin);
    // The corners sit at about half the bar's width: 52.5 against 106 / 2 = 53 here, and exactly
    // 86 / 2 = 43 for level 8.
    EXPECT_FLOAT_EQ(findLevel(3)->bar.outline[2].x, 52.5f);
    EXPECT_FLOAT_EQ(findLevel(8)->bar.outline[5].x, -43);
    EXPECT_EQ(builtInPack().id, "brimble");
}

TEST(ShapeCatalogue, SizesAndEntriesMatchTheirBodies) {
    const auto entries = anim::physicsProperties();
    ASSERT_EQ(entries.size(), 28u);
    for (const PhysicsEntry& entry : entries) {
        EXPECT_FLOAT_EQ(entry.density, 1);
        EXPECT_FLOAT_EQ(entry.friction, 2.5f);
        EXPECT_FLOAT_EQ(entry.bounce, 0);
        // A body is either a circle with a positive radius or a polygon of three to eight corners.
        EXPECT_TRUE(entry.radius > 0 || (entry.polygon.size() >= 3 && entry.polygon.size() <= 8));
    }
    // Index 3 is entry number 4, since the catalogue's numbers start at 1.
    EXPECT_FLOAT_EQ(entries[3].radius, 27);
    ASSERT_EQ(shapeCatalogue().size(), 13u);
    for (const ShapeInfo& shape : shapeCatalogue()) {
        EXPECT_EQ(shape.imageFile, shape.key + ".png");
        // Every part of a body lies within its offered image, give or take the artwork's margin.
        for (int number : shape.entries) {
            // Turns the catalogue's number into an index: entry 28 is the last element,
            // entries[27].
            const PhysicsEntry& entry = entries[static_cast<std::size_t>(number - 1)];
            for (const engine::Vec2& v : entry.polygon) {
                // Corners are measured from the image's centre, so half the size is the limit: an
                // image 40 wide allows x from -21 to 21. An entry without polygon corners has
                // nothing to compare here.
                EXPECT_LE(std::abs(v.x), shape.offeredSize.x * 0.5f + 1) << shape.key << " entry " << number;
                EXPECT_LE(std::abs(v.y), shape.offeredSize.y * 0.5f + 1) << shape.key << " entry " << number;
            }
        }
    }
    EXPECT_EQ(findShape("6")->entries, std::vector<int>{6});
    // Indices 5 and 6 are entries 6 and 7, which must have equally many corners.
    EXPECT_EQ(entries[5].polygon.size(), entries[6].polygon.size());
    // One shape may be built from several entries; this one takes four, and their order counts in
    // the comparison.
    EXPECT_EQ(findShape("n3")->entries, (std::vector<int>{22, 23, 24, 25}));
    EXPECT_EQ(findShape("n4")->previewSize.y, 20);
    EXPECT_EQ(findShape("5")->previewSize.x, 25);
    EXPECT_EQ(findShape("x"), nullptr);
}

// Each instruction card stands centred with at least 12 units of the field showing on
// either side, so its border never meets the window's edges.
TEST(LevelTable, InstructionCardsKeepAMarginFromTheScreensEdges) {
    for (const LevelRow& desc : levelTable()) {
        // Only a gate has an instruction card, so ungated levels have nothing to measure.
        if (!desc.gate) continue;
        const float width = desc.gate->instructionSize.x;
        EXPECT_LE(width, kContentWidth - 2 * 12) << desc.gate->instructionImage;
        // The lower bound catches a size left at zero, which the margin check alone would accept.
        EXPECT_GT(width, kContentWidth / 2) << desc.gate->instructionImage;
    }
}

}  // namespace
}  // namespace game
