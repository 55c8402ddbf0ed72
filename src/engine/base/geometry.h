#pragma once
// Small value types shared by the whole engine: points and sizes in content units, colours.
// The content size itself is the game's to give (EngineOptions::contentSize).

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
};

// A width and a height, in content units unless said otherwise.
struct Size {
    float width = 0;
    float height = 0;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1
};

}  // namespace engine
