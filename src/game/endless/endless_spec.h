#pragma once
// The field an endless run is played on, as a row like the levels': one wide base, every
// shape, a drop line near the top of the screen, and the blue squares last in the pool
// (they are picked only once they have joined).
#include "game/play/level_table.h"

namespace game::endless {

const LevelSpec& endlessField();
// The same field with the blue squares' rule, for the rule that joins later.
const LevelSpec& endlessFieldWithBlueSquares();

}  // namespace game::endless
