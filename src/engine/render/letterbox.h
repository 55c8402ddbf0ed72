#pragma once
// Where the content (the game's fixed layout size) sits in a window of any shape: scaled by one factor on both
// axes (so circles stay round), as large as fits, centred, with margins on the two sides
// that are left over. Pointer positions map back through the same transform.
#include "engine/base/geometry.h"

namespace engine {

struct Letterbox {
    float scale = 1;  // output pixels per content unit, on both axes
    // The content's rectangle in whole output pixels.
    int x = 0, y = 0, width = 0, height = 0;

    // Whether an output pixel position falls on the content (not on a margin).
    bool contains(float px, float py) const;
    // An output pixel position in content units; outside the content's size on a margin.
    Vec2 toContent(float px, float py) const;
};

// The letterbox of `content` in an output of outputWidth x outputHeight pixels (a size of
// zero or less counts as one pixel, so a collapsed window never divides by zero).
Letterbox letterboxFor(Size content, int outputWidth, int outputHeight);

}  // namespace engine
