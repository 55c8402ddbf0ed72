/*
 * Records drawing calls as commands in reused slots. Each drawing method takes a slot from next()
 * and must overwrite both its strings, since next() resets only the kind and the numbers.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

DrawCommand& DrawList::next(DrawCommand::Kind kind) {
    if (used_ == commands_.size()) commands_.emplace_back();
    DrawCommand& c = commands_[used_++];
    c.kind = kind;
    // Commands are compared over all 16 values and an image sets just 6, so leftovers of an
    // earlier text would make equal pictures differ.
    c.values.fill(0);
    return c;
}

void DrawList::image(const std::string& file, float cx, float cy, float w, float h, float angleDeg, float alpha) {
    DrawCommand& c = next(DrawCommand::Kind::image);
    c.file = file;
    c.font.clear();
    const float values[] = {cx, cy, w, h, angleDeg, alpha};
    std::copy(std::begin(values), std::end(values), c.values.begin());
}

void DrawList::text(const std::string& text, const std::string& font, float size, Color color, float cx, float cy,
                    float xScale, float yScale, float angleDeg, float alpha) {
    if (text.empty() || size <= 0) return;
    DrawCommand& c = next(DrawCommand::Kind::text);
    c.file = text;
    c.font = font;
    const float values[] = {size, color.r, color.g, color.b, color.a, cx, cy, xScale, yScale, angleDeg, alpha};
    std::copy(std::begin(values), std::end(values), c.values.begin());
}

void DrawList::rect(float cx, float cy, float w, float h, Color fill, Color stroke, float strokeWidth,
                    float cornerRadius, float alpha) {
    DrawCommand& c = next(DrawCommand::Kind::rect);
    c.file.clear();
    c.font.clear();
    // The renderer reads these by position, so the order must match its replay: alpha is index 14
    // here, 10 for a text.
    const float values[] = {cx,       cy,       w,        h,           fill.r,       fill.g, fill.b, fill.a,
                            stroke.r, stroke.g, stroke.b, stroke.a, strokeWidth, cornerRadius, alpha};
    std::copy(std::begin(values), std::end(values), c.values.begin());
}

void DrawList::assign(const DrawList& other) {
    // Grows but never shrinks; slots past used_ keep old contents, which size() and end() leave
    // out.
    if (commands_.size() < other.used_) commands_.resize(other.used_);
    std::copy(other.begin(), other.end(), commands_.begin());
    used_ = other.used_;
}

}  // namespace engine
