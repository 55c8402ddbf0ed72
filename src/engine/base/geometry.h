#pragma once
// Small value types shared by the whole engine: points in content units and colours.

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1
};

// The content space every scene is laid out in: portrait, 320 by 480 units,
// x to the right, y downward, (0, 0) top-left. Only the renderer and the window still
// read these; the rest of the engine is given the size (EngineOptions::contentSize).
inline constexpr float kContentWidth = 320.0f;
inline constexpr float kContentHeight = 480.0f;

}  // namespace engine
