#pragma once
// One frame as a list of drawing primitives in content units, in the order they are drawn
// (later ones over earlier ones). The display tree fills it; the renderer presents it. A
// command holds everything that decides its pixels, so two equal lists draw one picture.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {

struct DrawCommand {
    enum class Kind { image, text, rect } kind = Kind::image;
    std::string file;  // image file, or the text
    std::string font;
    // image: cx, cy, w, h, angle, alpha
    // text:  size, r, g, b, a, cx, cy, xScale, yScale, angle, alpha
    // rect:  cx, cy, w, h, fill rgba, stroke rgba, strokeWidth, cornerRadius, alpha
    std::array<float, 16> values{};

    bool operator==(const DrawCommand&) const = default;
};

class DrawList {
public:
    // Empties the list for the next frame; the commands' storage is kept, so a steady frame
    // allocates nothing.
    void clear() { used_ = 0; }

    // A negative width or height mirrors the image on that axis.
    void image(const std::string& file, float cx, float cy, float w, float h, float angleDeg, float alpha);
    // Nothing for an empty text or a size of zero or less.
    void text(const std::string& text, const std::string& font, float size, Color color, float cx, float cy,
              float xScale, float yScale, float angleDeg, float alpha);
    void rect(float cx, float cy, float w, float h, Color fill, Color stroke, float strokeWidth, float cornerRadius,
              float alpha);

    std::size_t size() const { return used_; }
    const DrawCommand& operator[](std::size_t i) const { return commands_[i]; }
    const DrawCommand* begin() const { return commands_.data(); }
    const DrawCommand* end() const { return commands_.data() + used_; }

    // Makes this list equal to `other`, reusing this list's storage.
    void assign(const DrawList& other);

private:
    DrawCommand& next(DrawCommand::Kind kind);
    std::vector<DrawCommand> commands_;  // the first used_ are this frame's; the rest are spare slots
    std::size_t used_ = 0;
};

}  // namespace engine
