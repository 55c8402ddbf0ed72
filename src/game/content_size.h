#pragma once
// The content space every scene of the game is laid out in: portrait, 320 by 480 units,
// x to the right, y downward, (0, 0) top-left. The engine is given it (EngineOptions).
#include "engine/base/geometry.h"

namespace game {

inline constexpr float kContentWidth = 320.0f;
inline constexpr float kContentHeight = 480.0f;
inline constexpr engine::Size kContentSize{kContentWidth, kContentHeight};

}  // namespace game
