#pragma once
// The level editor's control faces (tools/art draws them): a cream face chosen by the
// control's width, and the shape switches' lit and dark faces.
#include "engine/ui/button.h"
#include "game/kit/game_button.h"

namespace game {

inline constexpr float kEditorControlHeight = 28;
inline constexpr float kShapeSwitchSize = 30;

// The face drawn nearest `width` (square, middle or wide), at that width.
ButtonLook editorFace(float width);
ButtonLook shapeSwitchFace(bool on);
// Shows a shape switch lit (the shape is in the pool) or dark.
void showShapeSwitch(engine::Button& button, bool on);

}  // namespace game
