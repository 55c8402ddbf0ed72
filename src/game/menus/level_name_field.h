#pragma once
// The level editor's name field: the player types the level's name, 1 to
// kLevelNameCharacters characters within the bytes a pack file holds; the arrows (the
// pad's D-pad, which has no letters) offer the preset names in turn.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/display.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "game/kit/game_context.h"

namespace game {

std::unique_ptr<engine::TextField> makeLevelNameField(GameContext& ctx, engine::ButtonPtr button,
                                                      engine::TextPtr label,
                                                      std::function<void(const std::string& name)> onConfirm);

}  // namespace game
