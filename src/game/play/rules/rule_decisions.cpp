/*
 * Works from its arguments alone and changes nothing, so the rules that call it do all the acting.
 */
#include "game/play/rules/rule_decisions.h"

#include <cmath>

namespace game::rules {

bool bluePairMotionPasses(float vP, float vO) {
    // With vO at exactly -10, a vP of 3 fails and a vP of 0 passes.
    return vO > -kBlueMotionLimit || (vP == 0 && vO < kBlueMotionLimit);
}

bool inMiddleBand(float pieceX, float barX, float barWidth) {
    const float half = kObstacleBandFraction * barWidth;
    return pieceX >= barX - half && pieceX <= barX + half;
}

float nextObstacleAngle(float angle) {
    float next = std::fmod(angle + kObstacleTurnDegrees, 360.0f);
    // fmod keeps the sign of its first argument: 350 gives 5, but -30 gives -15, brought round to
    // 345.
    return next < 0 ? next + 360.0f : next;
}

bool obstacleSensorRuleFires(const SensorProbe& probe) { return sensorRuleFires(probe, 0); }

bool stackReachesBottomLine(const PieceList& pieces, float bottomLineY) {
    for (const PiecePtr& piece : pieces) {
        if (piece && piece->storeY && *piece->storeY <= bottomLineY) return true;
    }
    return false;
}

bool inBlastZone(const BlastProbe& probe) {
    if (!probe.dropped || probe.waiting) return false;
    return probe.pieceY > probe.targetLineY && probe.pieceY <= probe.bombY + kBlastDepth;
}

}  // namespace game::rules
