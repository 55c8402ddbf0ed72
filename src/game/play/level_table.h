#pragma once
// The fifteen levels as plain data: what the one level scene is run with. Everything not
// in a row (background, head-up display, spawn point, drag limits, checks, clock, supply)
// is the same in every level.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "game/level_count.h"
#include "game/content_size.h"

namespace game {

// Blue squares ("1") that come to rest on each other are marked and removed.
enum class BlueSquareForm {
    none,
    marking,                    // marking sets colorFlag on both squares
    markingClearsCountingFlag,  // marking also clears both squares' countingHeightFlag
};

// The one special object a level may have.
enum class SpecialObjectKind { none, steadyObstacle, movingObject, bomb };

// Which collision handler the dropped pieces get.
enum class CollisionForm {
    shared,       // landing contact, collision hook, sensor rule (detaches the handler)
    levelOne,     // as shared, but the sensor rule clears countingHeightFlag and keeps the handler
    obstacleBand, // the steady obstacle's own handler replaces the whole shared one
};

// The instruction image and button that hold a level until the player is ready.
struct StartGate {
    std::string instructionImage;
    engine::Vec2 instructionSize;
    float instructionOffsetY = 0;  // its centre: (W/2, H/2 + offset)
    float buttonOffsetY = 0;       // the button's centre: (W/2, H/2 + offset)
    bool firstPieceShown = false;  // the first piece stands visible (not touchable) meanwhile
};

struct LevelSpec {
    int number = 0;
    std::vector<std::string> pool;  // shape keys, in order; picks are uniform over them
    float bottomLineOffset = 0;     // bottom line y = H - offset
    float targetLineOffset = 0;     // target line y = Y0 + offset
    float baseWidth = 0;
    std::vector<engine::Vec2> baseOutline;  // relative to the base's centre, clockwise on screen
    double dropDelayMs = 5000;
    std::optional<StartGate> gate;

    float dragLift = 0;                  // a dragged piece rides this far above the finger
    bool cancelledTouchDrops = false;    // a cancelled touch drops the piece like a release
    bool pauseSoundOnRelease = false;    // the pause button clicks on release (pressed image full size)
    bool keepsNotMadePhysicsUntilDrop = false;  // a touched piece keeps notMadePhysicsFlag 1 until dropped
    double completionPeriodMs = 50;
    bool completionLandedOnly = false;   // only landed pieces can set or clear completeFlag

    BlueSquareForm blueSquares = BlueSquareForm::none;
    SpecialObjectKind special = SpecialObjectKind::none;
    CollisionForm collision = CollisionForm::shared;
    bool specialObjectToPauseOverlay = false;  // handed to the pause overlay as its sixth argument

    float bottomLineY() const { return game::kContentHeight - bottomLineOffset; }
    float targetLineY() const { return targetLineOffset; }
    std::string sceneName() const { return "balance_level" + std::to_string(number); }
};

// Every level, in order (index 0 is level 1).
const std::vector<LevelSpec>& levelTable();
// The row of level `number` (1..15); nullptr for any other number.
const LevelSpec* findLevel(int number);

// The base's outline for a base width of the table (260, 210, 140 or 70); empty otherwise.
std::vector<engine::Vec2> baseOutlineForWidth(float width);

}  // namespace game
