#pragma once
// Where the pointer falls in the content. SDL reports it in window points; the renderer
// draws, and letterboxes, in the drawable's pixels, which on a scaled output (a Wayland one
// at scale 2) are more than the points. The position is carried into pixels first and then
// through the same letterbox the picture was drawn with, so a press lands on what is drawn
// under it at any scale.
#include "engine/base/geometry.h"

namespace engine {

struct PointerPlace {
    bool onContent = false;  // not on a margin
    Vec2 content;            // in content units; outside the content's size on a margin
};

// For a window of pointsWidth x pointsHeight points drawn on pixelsWidth x pixelsHeight
// pixels (sizes of zero or less count as one).
PointerPlace pointerPlace(Size content, int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight, float x,
                          float y);

}  // namespace engine
