#pragma once
// The fields every display object shows in the state dump: "x", "y", "width", "height",
// "angle" and "alpha". The display tree writes them as placed on the screen; the game
// writes a piece's own values with the same keys.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class DisplayObject;

struct ViewFields {
    float x = 0, y = 0, width = 0, height = 0, angle = 0, alpha = 1;
};

// The object's own values: its centre in its parent's coordinates, its size before
// scaling, its rotation and its own opacity.
ViewFields ownViewFields(const DisplayObject& object);

// Sets the six fields in `j` (null or an object), leaving its other keys as they are.
void writeViewFields(nlohmann::json& j, const ViewFields& fields);

}  // namespace engine
