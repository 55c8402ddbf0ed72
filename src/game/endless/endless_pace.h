#pragma once
// The arithmetic of an endless run, over plain numbers: where the goal line stands at each
// step, how fast pieces come, when the blue squares join, how heights read, and where the
// view looks so that the stack's top stays in the lower half of the screen.
#include <string>

namespace game::endless {

// Field units above the base's top of the first goal line, and how far it rises a step.
inline constexpr float kFirstGoalHeight = 100;
inline constexpr float kGoalStep = 60;
// Twenty field units make a metre of the tower.
inline constexpr float kUnitsPerMetre = 20;
// The waiting piece drops by itself after this long, shorter each step down to the floor.
inline constexpr double kFirstDropDelayMs = 5000;
inline constexpr double kDropDelayFactor = 0.85;
inline constexpr double kShortestDropDelayMs = 1500;
// From this many held goals on, the blue squares that vanish in pairs come too.
inline constexpr int kBlueSquaresFromStep = 4;
inline constexpr int kLives = 3;

// The goal line's height above the base's top after `held` goals were held.
float goalHeight(int held);
// The metres a height in field units reads as (whole metres, rounded down).
int metresOf(float heightUnits);
double dropDelayMs(int held);
bool blueSquaresJoin(int held);

// ---- the view ----

// Where the screen shows the stack's top at most (field units from the top of the screen)
// and the goal line at least.
inline constexpr float kStackTopOnScreen = 300;
inline constexpr float kGoalLineOnScreen = 120;
// How much of the way to its target the view moves each step, and the distance at which it
// settles there exactly (then it stands still, and nothing is drawn anew for it).
inline constexpr float kCameraEase = 0.15f;
inline constexpr float kCameraSettle = 0.25f;

// The camera's y for a stack whose top is at `stackTopY` and a goal line at `goalLineY`
// (field units; the field's own top of screen is 0, up is negative): never below the start.
float cameraTargetY(float stackTopY, float goalLineY);
// One step of the view from `cameraY` towards `targetY`.
float easeCamera(float cameraY, float targetY);

// "12 m".
std::string heightText(int metres);

}  // namespace game::endless
