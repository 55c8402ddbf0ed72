#pragma once
// The thirteen shapes: image, offered and preview sizes, and the physics entries their
// bodies are made of. Pure data, shared by the game and the artwork generator, so what
// the player sees is what collides.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

namespace game {

// One convex part of a body, relative to the image's centre, y down, clockwise on screen.
struct PhysicsEntry {
    float density = 1;
    float friction = 2.5f;
    float bounce = 0;
    std::vector<engine::Vec2> polygon;  // empty for a circle
    float radius = 0;                   // > 0 for a circle on the centre
};

struct ShapeInfo {
    std::string key;        // "1" .. "8", "n1" .. "n5"
    std::string imageFile;  // key + ".png"
    engine::Vec2 offeredSize;
    engine::Vec2 previewSize;
    std::vector<int> entries;  // 1-based numbers into physicsProperties()
};

const std::vector<ShapeInfo>& shapeCatalogue();
const ShapeInfo* findShape(std::string_view key);  // nullptr for an unknown key

namespace anim {
// The 28 physics entries, in order, as a fresh list at every call.
std::vector<PhysicsEntry> physicsProperties();
}  // namespace anim

}  // namespace game
