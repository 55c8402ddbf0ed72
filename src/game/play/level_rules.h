#pragma once
// The arithmetic of a level, over plain data: the clock, the completion test, the height
// counter, the fall-off test, the drag limits, the landing and sensor tests and the
// count-down's steps. The scene does the drawing, the physics and the sounds around them.
#include <optional>
#include <string>

#include "engine/base/geometry.h"
#include "game/play/piece.h"

namespace game::rules {

// Drag limits and the spawn point, in content units.
inline constexpr float kDragTopLimit = 40;   // a dragged piece's top never goes above this y
inline constexpr float kFallOffDistance = 50;  // a piece this far below the base has fallen off
inline constexpr engine::Vec2 kSpawnPoint{160, 60};
inline constexpr float kSensorBottomMargin = 10;
inline constexpr float kSensorAboveOtherTop = 30;

// ---- clock ----

inline constexpr double kClockPeriodMs = 1000;  // the clock takes a second off this often

struct ClockTime {
    int minutes = 1;
    int seconds = 0;
    bool operator==(const ClockTime&) const = default;
};

// One step of the clock: a second less (borrowing a minute at 0 seconds).
ClockTime clockStep(ClockTime time);
bool clockRunOut(ClockTime time);       // 0:00
std::string clockText(ClockTime time);  // "1:00", "0:09"

// ---- pieces ----

// The top and bottom of a piece at `y` with the nominal height `height` of its image.
inline float topOf(float y, float height) { return y - height * 0.5f; }
inline float bottomOf(float y, float height) { return y + height * 0.5f; }

// One pass of the completion check over the piece list. Returns the new completeFlag:
// a piece with a storeY at or above the target line and countingHeightFlag 1 sets it,
// one below the line with countingHeightFlag 0 clears it (the last one visited decides);
// with `landedOnly` only landed pieces count. A pass where no piece qualifies keeps it.
int completionPass(const PieceList& pieces, float targetLineY, bool landedOnly, int completeFlag);

// The height count with its two flags. A raised flag counts once per pass and waits
// while no landed piece is in the list.
struct HeightCounter {
    int heightCount = 0;
    bool landingFlag = false;
    bool fallFlag = false;
};
// One pass of the height counter over the piece list; returns the height count.
int heightCounterPass(HeightCounter& counter, const PieceList& pieces);

inline bool isLanded(const Piece& piece) { return piece.collisionFlag == 1; }
inline bool hasFallenOff(float pieceY, float baseY) { return pieceY > baseY + kFallOffDistance; }

// ---- dragging ----

// Keeps a piece of half width `halfWidth` on the screen horizontally.
float clampToScreenX(float x, float halfWidth);
// Keeps a dragged piece's top at or below the top limit and its bottom above the bottom line.
float clampDragY(float y, float halfHeight, float bottomLineY);

// Touch-down: the piece jumps so that its centre x is at the finger and its bottom at it.
engine::Vec2 touchDownPosition(engine::Vec2 touch, engine::Vec2 size);

struct DragMove {
    bool moved = false;
    engine::Vec2 position;
    bool releaseFocus = false;  // the touch went below the bottom line while the piece was below it
};
// A move while the piece has the focus. `offset` is the touch's offset from the centre
// taken at touch-down; `lift` raises the piece above the finger.
DragMove dragMove(engine::Vec2 position, engine::Vec2 size, engine::Vec2 touch, engine::Vec2 offset,
                  float bottomLineY, float lift);

// ---- contacts ----

// A contact with the base or with a landed body is a landing contact.
bool isLandingContact(const std::optional<std::string>& otherName, std::optional<int> otherCollisionFlag);

// The sensor rule: a piece P set down high against another piece O, without falling first.
struct SensorProbe {
    float pieceY = 0;
    float pieceHeight = 0;
    float storingY = 0;  // P's y when it was dropped
    float otherTop = 0;  // O's y minus half its height
    bool otherIsShape = false;
    float bottomLineY = 0;
};
// The probe of a landing contact of `piece` against `other`, as they stand now.
SensorProbe sensorProbeOf(const Piece& piece, const Piece& other, float bottomLineY);
// `allowance`: how far above O's top P's centre may be and still be caught.
bool sensorRuleFires(const SensorProbe& probe, float allowance = kSensorAboveOtherTop);

// ---- count-down ----

inline constexpr float kCountdownAlpha = 0.4f;  // pieces (and the moving block) while it runs

struct Countdown {
    int value = 3;        // 3 at rest
    int tickFlag = 1;     // 1 at rest: the next complete tick starts the tick sound
    bool imageShown = false;
    int countStartedFlag = 0;
};

// What one count-down tick asks of the scene.
struct CountdownTick {
    enum class Kind { nothing, counting, won, calledOff } kind = Kind::nothing;
    bool startTickSound = false;
    std::optional<int> showDigit;  // 3, 2 or 1
    bool restorePlay = false;      // called off while a count was under way: clock, opacity, touch back
};
// Advances `countdown` by one tick for the given completeFlag.
CountdownTick countdownTick(Countdown& countdown, int completeFlag);

}  // namespace game::rules
