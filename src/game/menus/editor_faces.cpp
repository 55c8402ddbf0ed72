#include "game/menus/editor_faces.h"

#include <memory>

#include "engine/scene/display.h"

namespace game {
namespace {

constexpr const char* kShapeOn = "editor-shape-on.png";
constexpr const char* kShapeOff = "editor-shape-off.png";

// Pressed, a face shrinks by a little, as the game's buttons do.
ButtonLook lookOf(const char* file, float width, float height) { return {file, {width, height}, {width - 4, height - 2}}; }

}  // namespace

ButtonLook editorFace(float width) {
    const char* file = width <= 40 ? "editor-square.png" : width < 150 ? "editor-button.png" : "editor-wide.png";
    return lookOf(file, width, kEditorControlHeight);
}

ButtonLook shapeSwitchFace(bool on) { return lookOf(on ? kShapeOn : kShapeOff, kShapeSwitchSize, kShapeSwitchSize); }

void showShapeSwitch(engine::Button& button, bool on) {
    // The button's pictures (at rest and pressed) are the face; both take the new file.
    for (const auto& child : button.children()) {
        if (auto image = std::dynamic_pointer_cast<engine::Image>(child)) image->file = on ? kShapeOn : kShapeOff;
    }
}

}  // namespace game
