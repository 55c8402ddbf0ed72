#include "game/endless/endless_pace.h"

#include <algorithm>
#include <cmath>

namespace game::endless {

float goalHeight(int held) { return kFirstGoalHeight + kGoalStep * static_cast<float>(std::max(held, 0)); }

int metresOf(float heightUnits) { return std::max(0, static_cast<int>(std::floor(heightUnits / kUnitsPerMetre))); }

double dropDelayMs(int held) {
    return std::max(kShortestDropDelayMs, kFirstDropDelayMs * std::pow(kDropDelayFactor, std::max(held, 0)));
}

bool blueSquaresJoin(int held) { return held >= kBlueSquaresFromStep; }

float cameraTargetY(float stackTopY, float goalLineY) {
    // The view follows the stack; a goal line far above it is still kept in sight, as long
    // as the stack's top stays on the screen.
    const float forStack = stackTopY - kStackTopOnScreen;
    const float forGoal = goalLineY - kGoalLineOnScreen;
    return std::min(0.0f, std::min(forStack, std::max(forGoal, stackTopY - 440.0f)));
}

float easeCamera(float cameraY, float targetY) {
    const float gap = targetY - cameraY;
    if (std::abs(gap) <= kCameraSettle) return targetY;
    return cameraY + gap * kCameraEase;
}

std::string heightText(int metres) { return std::to_string(metres) + " m"; }

}  // namespace game::endless
