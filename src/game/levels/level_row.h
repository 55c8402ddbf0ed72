#pragma once
// One level as plain data: what the one level scene is run with. The fifteen levels of the
// game and every level of a pack are rows of this kind, read from a level file
// (level_file.h). Everything not in a row (background, head-up display, spawn point, drag
// limits, checks, clock) is the same in every level.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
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

// What differs between the bomb levels.
struct BombForm {
    double handlerDelayMs = 500;     // from the bomb's arrival until it runs the collision handler
    float explosionOffsetY = 0;      // the flash is drawn this far below the bomb's centre
    bool removedAtWin = false;       // a bomb still in play goes with the pieces at a win
};

// The turning bar of the steady obstacle: its image width and its body's outline.
struct ObstacleBar {
    float width = 86;
    std::vector<engine::Vec2> outline;
};

struct LevelRow {
    int number = 0;                 // the level's place in its file, from 1
    std::string name;               // shown in a pack's level grid
    std::vector<std::string> pool;  // shape keys, in order; picks are uniform over them
    float bottomLineOffset = 0;     // bottom line y = H - offset
    float targetLineOffset = 0;     // target line y = Y0 + offset
    float baseWidth = 0;
    std::vector<engine::Vec2> baseOutline;  // relative to the base's centre, clockwise on screen
    double dropDelayMs = 5000;
    int supply = 10;                // the pieces a try starts with (before carried-over ones)
    std::optional<StartGate> gate;
    std::string hintScene;          // shown before the level until it is first won; empty: none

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
    BombForm bomb;                       // used when `special` is the bomb
    ObstacleBar bar;                     // used when `special` is the steady obstacle

    float bottomLineY() const { return game::kContentHeight - bottomLineOffset; }
    float targetLineY() const { return targetLineOffset; }
    std::string sceneName() const { return "balance_level" + std::to_string(number); }
};

}  // namespace game
