/*
 * Builds the fifteen level rows once, on the first levelTable call, and hands out references and
 * pointers into that one table. For each level, row fills in the geometry and pace, looking the
 * base outline up by width; withSpecial, used for every level but the first, then sets the
 * blue-square, special-object and collision forms. buildTable adds what is particular to a level
 * and appends the rows in level order, which findLevel relies on because it turns a number
 * straight into an index.
 */
#include "game/play/level_table.h"

namespace game {
namespace {

using Outline = std::vector<engine::Vec2>;

// The width is a lookup key, not the exact span of the points: the 260 outline runs from x -132 to
// 133, which is 265.
struct BaseOutline {
    float width;
    Outline outline;
};

// Flat hexagons about as wide as the image, pointed at both ends.
const std::vector<BaseOutline>& baseOutlines() {
    static const std::vector<BaseOutline> outlines = {
        {260, {{-116.5f, -7}, {115.5f, -7}, {133, -1}, {114.5f, 6.5f}, {-117, 6.5f}, {-132, 0}}},
        {210, {{-89.5f, -8}, {90, -9.5f}, {104, -3}, {90, 8.5f}, {-88.5f, 8.5f}, {-103.5f, -0.5f}}},
        {140, {{-56, -9}, {57.5f, -9.5f}, {69.5f, -1}, {58.5f, 8}, {-55.5f, 7.5f}, {-69, 0.5f}}},
        {70, {{-28.5f, -9}, {29.5f, -9}, {34, -0.5f}, {29, 9}, {-28, 7.5f}, {-34.5f, 0}}},
    };
    return outlines;
}

// The geometry and pace columns; the per-level forms are set on the row afterwards.
LevelSpec row(int number, std::vector<std::string> pool, float bottomLineOffset, float targetLineOffset,
              float baseWidth, double dropDelayMs) {
    LevelSpec desc;
    desc.number = number;
    desc.pool = std::move(pool);
    desc.bottomLineOffset = bottomLineOffset;
    desc.targetLineOffset = targetLineOffset;
    desc.baseWidth = baseWidth;
    // Derived here so that width and outline cannot disagree; a width without an entry in
    // baseOutlines leaves the outline empty.
    desc.baseOutline = baseOutlineForWidth(baseWidth);
    desc.dropDelayMs = dropDelayMs;
    return desc;
}

StartGate gate(std::string image, engine::Vec2 size, float imageOffsetY, float buttonOffsetY,
               bool firstPieceShown = false) {
    return StartGate{std::move(image), size, imageOffsetY, buttonOffsetY, firstPieceShown};
}

LevelSpec withSpecial(LevelSpec desc, BlueSquareForm blue, SpecialObjectKind special, bool toPause) {
    desc.blueSquares = blue;
    desc.special = special;
    desc.specialObjectToPauseOverlay = toPause;
    // The steady obstacle has its own collision handler, so this overwrites a collision form set
    // earlier; the other kinds leave the row's form alone.
    if (special == SpecialObjectKind::steadyObstacle) desc.collision = CollisionForm::obstacleBand;
    return desc;
}

std::vector<LevelSpec> buildTable() {
    using B = BlueSquareForm;
    using S = SpecialObjectKind;
    std::vector<LevelSpec> levels;

    // Does not pass through withSpecial, so the blue-square and special forms keep their none
    // defaults; the pool has no "1" to mark.
    LevelSpec l1 = row(1, {"2", "6", "7", "n4"}, 162, 234, 260, 5000);
    l1.gate = gate("level-1-instration.png", {296, 290}, -20, 155);
    l1.dragLift = 20;
    l1.cancelledTouchDrops = true;
    l1.pauseSoundOnRelease = true;
    l1.collision = CollisionForm::levelOne;
    // push_back copies the row, so a field set on l1 after this would not reach the table.
    levels.push_back(l1);

    levels.push_back(withSpecial(row(2, {"1", "2", "5", "6", "n5"}, 190, 192, 260, 5000), B::marking, S::none, false));

    LevelSpec l3 = withSpecial(row(3, {"1", "2", "5", "6", "7", "n1"}, 218, 158, 260, 5000), B::marking,
                               S::steadyObstacle, true);
    l3.gate = gate("level-3-text.png", {284, 118}, -20, 70, true);
    levels.push_back(l3);

    levels.push_back(
        withSpecial(row(4, {"1", "3", "4", "5", "7", "n3"}, 219, 137, 260, 5000), B::marking, S::none, false));

    LevelSpec l5 = withSpecial(row(5, {"1", "3", "4", "5", "7", "8", "n2"}, 219, 109, 260, 5000), B::marking,
                               S::movingObject, true);
    l5.gate = gate("level-5-text.png", {290, 160}, -30, 85);
    l5.pauseSoundOnRelease = true;
    levels.push_back(l5);

    levels.push_back(withSpecial(row(6, {"1", "5", "n2", "n3"}, 177, 205, 210, 5000), B::marking, S::movingObject, true));
    levels.push_back(withSpecial(row(7, {"1", "3", "5", "n4"}, 205, 152, 140, 5000), B::marking, S::movingObject, true));
    // There is no "1" in this pool, so no blue squares to mark; adding one would also need a
    // marking form.
    levels.push_back(withSpecial(row(8, {"2", "5", "6", "8", "n1", "n5"}, 217, 137, 210, 5000), B::none,
                                 S::steadyObstacle, true));
    levels.push_back(
        withSpecial(row(9, {"1", "5", "6", "n4", "n5"}, 245, 124, 140, 5000), B::marking, S::movingObject, true));
    levels.push_back(withSpecial(row(10, {"1", "2", "3", "4", "8", "n1", "n2", "n3"}, 244, 110, 210, 5000),
                                 B::marking, S::steadyObstacle, true));

    // From this level on the drop delay is 2000 ms instead of 5000.
    LevelSpec l11 = withSpecial(row(11, {"3", "5", "6", "7", "n1", "n4", "n5"}, 218, 158, 70, 2000), B::none,
                                S::movingObject, true);
    l11.gate = gate("level-11-text.png", {296, 118}, -20, 75);
    l11.pauseSoundOnRelease = true;
    levels.push_back(l11);

    // Each bomb level pairs markingClearsCountingFlag with keepsNotMadePhysicsUntilDrop.
    LevelSpec l12 = withSpecial(row(12, {"1", "2", "7", "n2", "n3"}, 183, 177, 70, 2000),
                                B::markingClearsCountingFlag, S::bomb, false);
    l12.gate = gate("level-12-text.png", {284, 118}, -20, 75);
    l12.pauseSoundOnRelease = true;
    l12.keepsNotMadePhysicsUntilDrop = true;
    levels.push_back(l12);

    levels.push_back(withSpecial(row(13, {"1", "5", "6", "8", "n3", "n4"}, 205, 151, 70, 2000), B::marking,
                                 S::movingObject, true));

    LevelSpec l14 = withSpecial(row(14, {"1", "7", "n1", "n2", "n3", "n4", "n5"}, 232, 136, 140, 2000),
                                B::markingClearsCountingFlag, S::bomb, false);
    l14.keepsNotMadePhysicsUntilDrop = true;
    levels.push_back(l14);

    LevelSpec l15 = withSpecial(row(15, {"1", "2", "3", "4", "5", "6", "7", "8", "n1", "n2", "n3", "n4", "n5"}, 254,
                                    108, 70, 2000),
                                B::markingClearsCountingFlag, S::bomb, true);
    l15.keepsNotMadePhysicsUntilDrop = true;
    l15.completionPeriodMs = 500;
    l15.completionLandedOnly = true;
    levels.push_back(l15);

    return levels;
}

}  // namespace

const std::vector<LevelSpec>& levelTable() {
    static const std::vector<LevelSpec> table = buildTable();
    return table;
}

const LevelSpec* findLevel(int number) {
    // Checked before the subtraction, since 0 - 1 cast to size_t would become a huge index. Level
    // 15 maps to index 14, and kLevelCount must not exceed the number of rows built.
    if (number < 1 || number > kLevelCount) return nullptr;
    return &levelTable()[static_cast<std::size_t>(number - 1)];
}

std::vector<engine::Vec2> baseOutlineForWidth(float width) {
    for (const BaseOutline& base : baseOutlines()) {
        // Exact comparison works because the table's widths are whole numbers, which a float holds
        // exactly; a computed width such as 209.99 would find nothing.
        if (base.width == width) return base.outline;
    }
    return {};
}

}  // namespace game
