#pragma once
// Where the level selection places the tile, number and stars of each level: three
// columns, five rows.
#include "engine/base/geometry.h"

namespace game::levelGrid {

inline constexpr int kColumns = 3;
inline constexpr int kStarsPerLevel = 3;

int column(int level);  // 0..2
int row(int level);     // 0..4
engine::Vec2 tileCentre(int level);
engine::Vec2 numberCentre(int level);
engine::Vec2 starCentre(int level, int k);  // the k-th star below the tile, k = 0, 1, 2

}  // namespace game::levelGrid
