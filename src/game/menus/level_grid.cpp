/*
 * Turns a level number counted from 1 into positions, filling rows from the left: level 5 is
 * column 1, row 1, with its tile centred at (160, 155).
 */
#include "game/menus/level_grid.h"

namespace game::levelGrid {

int column(int level) { return (level - 1) % kColumns; }
int row(int level) { return (level - 1) / kColumns; }

engine::Vec2 tileCentre(int level) {
    return {60.0f + 100.0f * column(level), 85.0f + 70.0f * row(level)};
}

engine::Vec2 numberCentre(int level) {
    return {60.0f + 100.0f * column(level), 82.0f + 70.0f * row(level)};
}

engine::Vec2 starCentre(int level, int k) {
    return {45.0f + 100.5f * column(level) + 13.0f * k, 115.0f + 70.0f * row(level)};
}

}  // namespace game::levelGrid
