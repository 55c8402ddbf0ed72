#pragma once
// Where a level's two lines may lie, in content units (y grows down the field): the checks
// a level file is read with, and the level editor's controls that keep within them.
namespace game {

struct LineBounds {
    float top;     // the highest the line may lie (the smallest y)
    float bottom;  // the lowest (the largest y)
};

inline constexpr LineBounds kTargetLineBounds{40, 400};
inline constexpr LineBounds kBottomLineBounds{100, 440};
// The target line lies at least this far above the bottom line.
inline constexpr float kShortestDistanceBetweenLines = 30;

}  // namespace game
