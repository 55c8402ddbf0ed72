#pragma once
// The green "CLICK TO START" button that opens play: on a level's instruction card and on
// the hints that lead into their level. Wide enough for its words at the size of the
// game's other labels.
#include "game/kit/game_button.h"

namespace game {

inline constexpr ButtonLook kStartButtonLook{"tap-to-continue.png", {164, 42}, {156, 42}};

}  // namespace game
