#pragma once
// How large a text shows, for the display tree's texts and for wrapping lines: the renderer
// answers, with the fonts it draws with.
#include <string>

#include "engine/base/geometry.h"

namespace engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height in content units of `text` in `font` at `size` (content units); a
    // text of several lines is as wide as its widest line. Zero for a size of zero or less.
    virtual Vec2 measureText(const std::string& text, const std::string& font, float size) = 0;
};

}  // namespace engine
