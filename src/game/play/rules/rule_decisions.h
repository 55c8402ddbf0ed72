#pragma once
// The decisions of the special rules, over plain data: when two blue squares make a pair,
// which pieces lie in the obstacle's middle band, when the moving block may be tapped
// down, and what a bomb's blast clears. The rule components do the physics, the drawing
// and the timers around them.
#include "game/play/level_rules.h"
#include "game/play/piece.h"

#include <string_view>

namespace game::rules {

// ---- blue squares ----

inline constexpr std::string_view kBlueSquareKey = "1";
inline constexpr float kBlueMotionLimit = 10;  // content units per second, horizontal

// Asked of every piece twice a step: inline, a length and a byte compared.
inline bool isBlueSquare(const Piece& piece) { return piece.image == kBlueSquareKey; }

// The motion test of a blue pair, over the horizontal velocities of the piece whose handler
// runs (vP) and of the other square (vO), positive to the right. It fails only when the other
// square slides left at the limit or faster while the piece moves sideways at all.
bool bluePairMotionPasses(float vP, float vO);

// ---- the steady obstacle ----

inline constexpr float kObstacleBandFraction = 0.4f;
inline constexpr float kObstacleTurnDegrees = 15;
inline constexpr float kObstacleUprightDegrees = 90;

// Whether a piece centred at `pieceX` lies in the strip under the middle of a bar of nominal
// width `barWidth` centred at `barX` (edges included), whatever the bar's angle.
bool inMiddleBand(float pieceX, float barX, float barWidth);

// The bar's angle after one turning step, kept within [0, 360).
float nextObstacleAngle(float angle);

// The sensor rule of the obstacle levels: like the shared one, but the piece's centre need
// only be below the other piece's top (no 30-unit allowance).
bool obstacleSensorRuleFires(const SensorProbe& probe);

// ---- the moving object ----

// The block may be tapped down once some piece's recorded top is at or above the bottom line.
bool stackReachesBottomLine(const PieceList& pieces, float bottomLineY);

// ---- the bomb ----

inline constexpr float kBlastDepth = 100;  // the blast reaches this far below the bomb's centre

struct BlastProbe {
    float pieceY = 0;
    bool dropped = false;  // notMadePhysicsFlag is not 1
    bool waiting = false;  // the waiting piece
    float targetLineY = 0;
    float bombY = 0;
};
// A dropped piece centred below the target line and no more than the blast depth below the
// bomb's centre is cleared; the waiting piece and a piece still held never are.
bool inBlastZone(const BlastProbe& probe);

}  // namespace game::rules
