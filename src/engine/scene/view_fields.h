#pragma once
// The fields every display object shows in the state dump: "x", "y", "width", "height",
// "angle" and "alpha". The display tree writes them as placed on the screen; the game
// writes a piece's own values with the same keys.
namespace engine {

class JsonWriter;

struct ViewFields {
    float x = 0, y = 0, width = 0, height = 0, angle = 0, alpha = 1;
};

// A display object's own values: its centre in its parent's coordinates, its size before
// scaling, its rotation and its own opacity. (A template, so that the display tree, which
// writes its fields through this header, need not be included by it.)
template <typename DisplayObject>
ViewFields ownViewFields(const DisplayObject& object) {
    return {object.x, object.y, object.width, object.height, object.rotation, object.alpha};
}

// Writes the six fields into the open object `out`.
void writeViewFields(JsonWriter& out, const ViewFields& fields);

}  // namespace engine
