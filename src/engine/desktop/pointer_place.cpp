/*
 * Scales each axis by its own pixels per point, then asks the letterbox both whether the point is
 * inside and where it falls.
 */
#include "engine/desktop/pointer_place.h"

#include <algorithm>

#include "engine/render/letterbox.h"

namespace engine {

PointerPlace pointerPlace(Size content, int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight, float x,
                          float y) {
    // A window 480 points wide on 960 pixels gives 2, so x = 100 becomes pixel 200.
    const float pixelsPerPointX = static_cast<float>(std::max(1, pixelsWidth)) / static_cast<float>(std::max(1, pointsWidth));
    const float pixelsPerPointY =
        static_cast<float>(std::max(1, pixelsHeight)) / static_cast<float>(std::max(1, pointsHeight));
    const float px = x * pixelsPerPointX, py = y * pixelsPerPointY;
    const Letterbox box = letterboxFor(content, pixelsWidth, pixelsHeight);
    return {box.contains(px, py), box.toContent(px, py)};
}

}  // namespace engine
