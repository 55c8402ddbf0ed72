#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox letterboxFor(Size content, int outputWidth, int outputHeight) {
    const int w = std::max(1, outputWidth), h = std::max(1, outputHeight);
    Letterbox box;
    box.scale = std::min(static_cast<float>(w) / content.width, static_cast<float>(h) / content.height);
    // The limiting axis is filled exactly; the other is rounded to whole pixels and centred,
    // with the odd pixel of an uneven margin going to the right or the bottom.
    box.width = std::clamp(static_cast<int>(std::lround(content.width * box.scale)), 1, w);
    box.height = std::clamp(static_cast<int>(std::lround(content.height * box.scale)), 1, h);
    box.x = (w - box.width) / 2;
    box.y = (h - box.height) / 2;
    return box;
}

bool Letterbox::contains(float px, float py) const {
    return px >= static_cast<float>(x) && px < static_cast<float>(x + width) && py >= static_cast<float>(y) &&
           py < static_cast<float>(y + height);
}

Vec2 Letterbox::toContent(float px, float py) const {
    return {(px - static_cast<float>(x)) / scale, (py - static_cast<float>(y)) / scale};
}

}  // namespace engine
