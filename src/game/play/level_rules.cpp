/*
 * Works out the rules of a level from the values handed in and leaves timers, sound and drawing to
 * the scene. Contacts store each piece's landing height and flags; the completion pass turns these
 * into one flag, and the count-down turns that flag into a step for the scene to carry out. The
 * height counter and the count-down change the state passed to them. Since y grows downwards, a
 * smaller y is higher.
 */
#include "game/play/level_rules.h"
#include "game/content_size.h"

#include <cstdio>

namespace game::rules {

// Seconds borrow from minutes: 1:00 becomes 0:60, then 0:59. Stepping 0:00 would give minutes -1,
// so clockRunOut has to be asked after each step, as it matches exactly 0:00.
ClockTime clockStep(ClockTime time) {
    if (time.seconds == 0) {
        time.seconds = 60;
        time.minutes -= 1;
    }
    time.seconds -= 1;
    return time;
}

bool clockRunOut(ClockTime time) { return time.minutes == 0 && time.seconds == 0; }

std::string clockText(ClockTime time) {
    char text[32];
    std::snprintf(text, sizeof text, time.seconds < 10 ? "%d:0%d" : "%d:%d", time.minutes, time.seconds);
    return text;
}

// The old flag carries through, and the last piece that decides wins. With the line at 200, a
// counting piece at 190 sets it; a later piece at 300 that no longer counts clears it. Other
// combinations leave it alone.
int completionPass(const PieceList& pieces, float targetLineY, bool landedOnly, int completeFlag) {
    for (const PiecePtr& piece : pieces) {
        if (!piece || !piece->storeY) continue;
        if (landedOnly && !isLanded(*piece)) continue;
        const bool reachesTarget = *piece->storeY <= targetLineY;
        if (reachesTarget && piece->countingHeightFlag == 1) {
            completeFlag = 1;
        } else if (!reachesTarget && piece->countingHeightFlag == 0) {
            completeFlag = 0;
        }
    }
    return completeFlag;
}

int heightCounterPass(HeightCounter& counter, const PieceList& pieces) {
    for (const PiecePtr& piece : pieces) {
        if (!piece || !isLanded(*piece)) continue;
        // A flag is used up by one landed piece, so several landings between two passes add 1.
        // With no landed piece the flags wait for a later pass.
        if (counter.landingFlag) {
            counter.heightCount += 1;
            counter.landingFlag = false;
        } else if (counter.fallFlag) {
            counter.heightCount -= 1;
            counter.fallFlag = false;
        }
    }
    return counter.heightCount;
}

float clampToScreenX(float x, float halfWidth) {
    if (x - halfWidth < 0) return halfWidth;
    if (x + halfWidth > game::kContentWidth) return game::kContentWidth - halfWidth;
    return x;
}

float clampDragY(float y, float halfHeight, float bottomLineY) {
    if (y - halfHeight <= kDragTopLimit) return kDragTopLimit + halfHeight;
    if (y + halfHeight >= bottomLineY) return bottomLineY - halfHeight;
    return y;
}

engine::Vec2 touchDownPosition(engine::Vec2 touch, engine::Vec2 size) {
    return {clampToScreenX(touch.x, size.x * 0.5f), touch.y - size.y * 0.5f};
}

DragMove dragMove(engine::Vec2 position, engine::Vec2 size, engine::Vec2 touch, engine::Vec2 offset,
                  float bottomLineY, float lift) {
    DragMove result;
    result.position = position;
    // The test uses the position before the move. With the line at 400, height 40, touch y 390,
    // offset 20 and lift 10, the new centre is 360.
    if (bottomOf(position.y, size.y) <= bottomLineY) {
        float x = clampToScreenX(touch.x - offset.x, size.x * 0.5f);
        float y = clampDragY(touch.y - offset.y - lift, size.y * 0.5f, bottomLineY);
        result.moved = true;
        result.position = {x, y};
    } else if (touch.y > bottomLineY) {
        // Only a piece that is already below the line (a falling bomb) gets here.
        result.releaseFocus = true;
    }
    return result;
}

bool isLandingContact(const std::optional<std::string>& otherName, std::optional<int> otherCollisionFlag) {
    return otherName == "myBottomFloor" || otherCollisionFlag == 1;
}

SensorProbe sensorProbeOf(const Piece& piece, const Piece& other, float bottomLineY) {
    SensorProbe probe;
    probe.pieceY = piece.view->y;
    probe.pieceHeight = piece.view->height;
    probe.storingY = piece.storingY;
    probe.otherTop = other.view ? topOf(other.view->y, other.view->height) : 0;
    probe.otherIsShape = other.myName == "shape";
    probe.bottomLineY = bottomLineY;
    return probe;
}

// Fires for a piece that touches another "shape" without having sunk below its drop height, while
// its centre is lower than the other's top less the allowance: with top 300 and allowance 5, a
// centre at 296 passes and 294 does not.
bool sensorRuleFires(const SensorProbe& probe, float allowance) {
    if (!probe.otherIsShape) return false;
    const bool bottomNearLine = bottomOf(probe.pieceY, probe.pieceHeight) < probe.bottomLineY + kSensorBottomMargin;
    const bool notSunk = probe.pieceY <= probe.storingY;
    const bool besideOther = probe.pieceY > probe.otherTop - allowance;
    return bottomNearLine && notSunk && besideOther;
}

// From value 3, successive complete ticks show 3, 2 and 1; the fourth shows no digit, takes the
// value to -1 and wins.
CountdownTick countdownTick(Countdown& countdown, int completeFlag) {
    CountdownTick tick;
    if (completeFlag == 1) {
        tick.kind = CountdownTick::Kind::counting;
        if (countdown.tickFlag == 1) {
            tick.startTickSound = true;
            countdown.tickFlag = 0;
        }
        if (countdown.value >= 1 && countdown.value <= 3) {
            tick.showDigit = countdown.value;
            countdown.imageShown = true;
        }
        countdown.countStartedFlag = 1;
        countdown.value -= 1;
        if (countdown.value < 0) {
            tick.kind = CountdownTick::Kind::won;
            countdown.imageShown = false;
            countdown.countStartedFlag = 0;
        }
    } else if (countdown.imageShown) {
        // Clearing imageShown makes a call-off report once. restorePlay is false when a pause has
        // already reset countStartedFlag.
        tick.kind = CountdownTick::Kind::calledOff;
        tick.restorePlay = countdown.countStartedFlag == 1;
        countdown.countStartedFlag = 0;
        countdown.imageShown = false;
        countdown.value = 3;
        countdown.tickFlag = 1;
    }
    return tick;
}

}  // namespace game::rules
