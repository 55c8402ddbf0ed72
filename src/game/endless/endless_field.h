#pragma once
// The field an endless run is played on, as a row like the levels': one wide base, every
// shape, a drop line near the top of the screen, and the blue squares last in the pool
// (they are picked only once they have joined).
#include "game/levels/level_row.h"
#include "game/levels/level_shapes.h"

namespace game::endless {

const LevelRow& endlessField();
// The same field with the blue squares' rule, for the rule that joins later.
const LevelRow& endlessFieldWithBlueSquares();

}  // namespace game::endless
