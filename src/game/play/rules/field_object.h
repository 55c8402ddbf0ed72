#pragma once
// Helpers shared by the rules that put a body of their own into the field (the obstacle,
// the moving block, the bomb): making it, and its part of the state dump.
#include <string>
#include <vector>

#include "engine/base/json_writer.h"
#include "game/play/special_rule.h"

namespace game::rules {

struct FieldObjectSpec {
    std::string file;  // image file; also the object's `image`, so it is never taken for a shape
    engine::Vec2 size;
    engine::Vec2 position;
    std::string myName;
    engine::BodyType bodyType = engine::BodyType::staticBody;
    std::vector<engine::Vec2> outline;  // relative to the centre, clockwise on screen
    float density = 1;
    float friction = 0;
};

// Shows the image in the level's group and gives it its body; the level owns the body.
PiecePtr placeFieldObject(LevelPlay& play, const FieldObjectSpec& desc);

// The outline of a centred w-by-h rectangle, clockwise on screen.
std::vector<engine::Vec2> rectangleOutline(engine::Vec2 size);

// What the state dump shows of a field object, into the open object `out`: name, place,
// size, angle, opacity, body.
void describeFieldObject(engine::JsonWriter& out, LevelPlay& play, const Piece& object);

}  // namespace game::rules
