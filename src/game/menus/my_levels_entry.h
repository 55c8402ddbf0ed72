#pragma once
// The way into the level editor: its scene's name and the pack list's "MY LEVELS" button,
// and its look (the pack row, small, with a label).
#include "engine/core/engine.h"
#include "game/kit/game_context.h"

namespace game {

inline constexpr const char* kLevelEditorScene = "balance_levelEditor";
inline constexpr const char* kControlImage = "pack-row.png";
inline constexpr float kLabelSize = 12;

void addMyLevelsButton(GameContext& ctx, engine::Group& group);

}  // namespace game
