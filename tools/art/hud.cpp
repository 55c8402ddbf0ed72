// The play field's furniture and the small pieces of the head-up display: the base, the
// red line, counters, stars, tiles and the count-down digits.
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

// Two nested pills, the inner one pulled in by `rim` on each side. Its radius shrinks by the same
// amount, which keeps the border even round the ends: for h = 30 the rim is 2.4 and the inner
// radius 12.6, half of the inner height of 25.2. Below h = 18.75 the rim stays at 1.5, so small
// pills still show a border.
void drawCreamPill(cairo_t* cr, double w, double h) {
    const double rim = std::max(1.5, h * 0.08);
    roundedRect(cr, 0, 0, w, h, h / 2);
    setColor(cr, palette::rim);
    cairo_fill(cr);
    roundedRect(cr, rim, rim, w - 2 * rim, h - 2 * rim, h / 2 - rim);
    verticalGradient(cr, rim, h - rim, {1, 1, 1}, palette::cream);
    cairo_fill(cr);
}

// The fills inside drawDial use up its path, so the hands start on an empty one. They are a single
// stroke from the tip of the upper hand through the centre to the tip of the right one, which lets
// the round join form the hub.
void drawClockFace(cairo_t* cr, double cx, double cy, double r) {
    drawDial(cr, cx, cy, r);
    cairo_move_to(cr, cx, cy - r * 0.55);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.42, cy + r * 0.1);
    setColor(cr, palette::ink);
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

}  // namespace

// cairo_arc draws a line from the current point if there is one, so the caller must arrive with an
// empty path. The white disc covers the inner 80% of the radius and leaves a fifth of it as the
// rim.
void drawDial(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, palette::rim);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// Paints from back to front: the edge, the body, a smaller star for the facets and a glint. The
// body sits slightly below the centre and the facets slightly above it, which leaves more of the
// deep colour visible underneath.
void drawStarShape(cairo_t* cr, double cx, double cy, double radius, bool gold) {
    const Rgb face = gold ? palette::gold : hex(0xc9c3ba);
    const Rgb deep = gold ? palette::goldDeep : hex(0x8e877d);
    const Rgb edge = gold ? hex(0x9a4a00) : hex(0x6b655d);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    starPath(cr, cx, cy + radius * 0.06, radius, radius * 0.48);
    setColor(cr, edge);
    cairo_set_line_width(cr, radius * 0.16);
    // The stroke comes before the fill and keeps the path, so the fill then hides its inner half.
    // With a radius of 50 the line is 8 wide and 4 of it remain outside the body.
    cairo_stroke_preserve(cr);
    verticalGradient(cr, cy - radius, cy + radius, lighter(face, 0.3), deep);
    cairo_fill(cr);
    // The upper facets catch the light.
    starPath(cr, cx, cy - radius * 0.04, radius * 0.62, radius * 0.3);
    verticalGradient(cr, cy - radius * 0.6, cy + radius * 0.5, lighter(face, 0.75), face);
    cairo_fill(cr);
    cairo_arc(cr, cx - radius * 0.18, cy - radius * 0.28, radius * 0.1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

// The shackle is drawn first and the body over it. For size 100 centred on 0 the body runs from
// -11 to 47 and the shackle's stroke reaches up to -43.5, so the 0.18 shift is what roughly
// centres the whole lock.
void drawPadlock(cairo_t* cr, double cx, double cy, double size) {
    const double bodyW = size * 0.8, bodyH = size * 0.58;
    const double bodyY = cy - bodyH / 2 + size * 0.18;
    // With y pointing down, the sweep from pi to 2 pi goes over the top from left to right. The
    // right leg continues the arc, while the left one is a subpath of its own. Both reach 0.1 of
    // the size below the top of the body, which hides their ends.
    cairo_arc(cr, cx, bodyY, size * 0.26, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + size * 0.26, bodyY + size * 0.1);
    cairo_move_to(cr, cx - size * 0.26, bodyY + size * 0.1);
    cairo_line_to(cr, cx - size * 0.26, bodyY);
    cairo_set_line_width(cr, size * 0.13);
    setColor(cr, hex(0x6f6a63));
    cairo_stroke(cr);
    roundedRect(cr, cx - bodyW / 2, bodyY, bodyW, bodyH, size * 0.1);
    setColor(cr, hex(0x7a4a10));
    cairo_fill(cr);
    roundedRect(cr, cx - bodyW / 2 + size * 0.05, bodyY + size * 0.05, bodyW - size * 0.1, bodyH - size * 0.1,
                size * 0.07);
    verticalGradient(cr, bodyY, bodyY + bodyH, hex(0xffd75e), hex(0xe3981b));
    cairo_fill(cr);
    // The round hole and the slot below it are filled as one path. Both run clockwise on screen,
    // so under cairo's default winding rule their overlap stays filled; turning one of them round
    // would cut a gap there.
    cairo_arc(cr, cx, bodyY + bodyH * 0.42, size * 0.08, 0, 2 * M_PI);
    cairo_move_to(cr, cx - size * 0.04, bodyY + bodyH * 0.45);
    cairo_line_to(cr, cx + size * 0.04, bodyY + bodyH * 0.45);
    cairo_line_to(cr, cx + size * 0.03, bodyY + bodyH * 0.75);
    cairo_line_to(cr, cx - size * 0.03, bodyY + bodyH * 0.75);
    cairo_close_path(cr);
    setColor(cr, hex(0x5a3408));
    cairo_fill(cr);
}

// A wooden slab with pointed ends. Its grain runs along it and its ends are short, so the
// base still looks right when the game squeezes it to a quarter of its width.
void drawSlab(cairo_t* cr, double x, double y, double w, double h) {
    // The length of each point: for a 400 by 20 slab it is min(28, 18) = 18, while a slab squeezed
    // to 100 wide gets 7. The two points together take at most 14% of the width, so the straight
    // edges between them remain.
    const double cap = std::min(w * 0.07, h * 0.9);
    const double outline[] = {x, y + h / 2, x + cap, y, x + w - cap, y, x + w, y + h / 2, x + w - cap, y + h, x + cap, y + h};
    polygonPath(cr, outline, 6);
    setColor(cr, darker(palette::wood, 0.35));
    cairo_fill(cr);
    const double rim = std::max(1.0, h * 0.1);
    // The same six corners moved inward, in the same order as the outline. What stays uncovered of
    // the dark shape below becomes the border.
    const double inner[] = {x + rim * 1.2, y + h / 2, x + cap + rim * 0.4, y + rim, x + w - cap - rim * 0.4, y + rim,
                            x + w - rim * 1.2, y + h / 2, x + w - cap - rim * 0.4, y + h - rim, x + cap + rim * 0.4, y + h - rim};
    polygonPath(cr, inner, 6);
    cairo_pattern_t* grain = cairo_pattern_create_linear(0, y, 0, y + h);
    // The stops at 0.55 and 0.62 lie close together, so the colour turns there almost at once and
    // reads as an edge between two bands of wood rather than a smooth shade.
    const struct {
        double at;
        Rgb color;
    } stops[] = {{0, lighter(palette::woodLight, 0.3)}, {0.3, palette::woodLight}, {0.55, palette::wood},
                 {0.62, lighter(palette::wood, 0.15)}, {1, darker(palette::wood, 0.2)}};
    for (const auto& stop : stops)
        cairo_pattern_add_color_stop_rgb(grain, stop.at, stop.color.r, stop.color.g, stop.color.b);
    cairo_set_source(cr, grain);
    // The path is kept because the clip below is made from it. The pattern can be released right
    // after the fill, since the context holds its own reference.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(grain);
    cairo_save(cr);
    // Clipping uses up the path and trims the lines that follow to the pointed ends, so they can
    // simply run from x to x + w. The surrounding save and restore keep the clip from reaching
    // whatever the caller draws next.
    cairo_clip(cr);
    for (double t : {0.38, 0.78}) {
        cairo_move_to(cr, x, y + h * t);
        cairo_line_to(cr, x + w, y + h * t);
        setColor(cr, darker(palette::wood, 0.3), 0.35);
        // The lower limit keeps the grain visible on thin slabs: at h = 8 the share would be 0.4,
        // and 0.6 is used.
        cairo_set_line_width(cr, std::max(0.6, h * 0.05));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x, y + rim * 1.6);
    cairo_line_to(cr, x + w, y + rim * 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, std::max(0.6, h * 0.07));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Three stacked layers. The insets are larger at the bottom than at the top (3.5 against 1.5, then
// 8 against 4), which gives the tile a thick lower lip and makes it look raised. They are fixed
// units, not shares, so a tile must be wider than 10 and taller than 12 to have a face at all.
void drawTile(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    roundedRect(cr, 0, 0, w, h, 9);
    setColor(cr, palette::rim);
    cairo_fill(cr);
    roundedRect(cr, 2, 1.5, w - 4, h - 5, 7.5);
    verticalGradient(cr, 0, h, hex(0xfff0b8), hex(0xffc766));
    cairo_fill(cr);
    roundedRect(cr, 5, 4, w - 10, h - 12, 6);
    verticalGradient(cr, 4, h - 8, {1, 1, 1}, palette::cream);
    cairo_fill(cr);
}

// Uses the outer two layers of drawTile with the same insets and radii, in greys, so both kinds of
// tile have the same silhouette; change the two together. The padlock is lifted by 2 because the
// lower lip puts the middle of the panel above that of the image.
void drawLockedTile(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    roundedRect(cr, 0, 0, w, h, 9);
    setColor(cr, hex(0x7d746a));
    cairo_fill(cr);
    roundedRect(cr, 2, 1.5, w - 4, h - 5, 7.5);
    verticalGradient(cr, 0, h, hex(0xd9d3ca), hex(0xa9a196));
    cairo_fill(cr);
    drawPadlock(cr, w / 2, h / 2 - 2, h * 0.62);
}

void drawStar(const Canvas& canvas, const assets::ImageSpec& desc) {
    // The unit held back makes room for the edge stroke, whose side tips reach about 1.03 times
    // the radius. A 40 unit image gets radius 19 and a reach of about 19.6 out of 20. Any text
    // other than "gold" gives the grey star.
    const double radius = std::min(canvas.width, canvas.height) / 2 - 1;
    drawStarShape(canvas.cr, canvas.width / 2, canvas.height / 2, radius, desc.text == "gold");
}

// drawText lays down the shadow and the red glyph, then the same glyph is traced again for the
// white line and the gradient. Both calls must get the same `back`, because its size, outline
// width and maximum width decide where the letters land.
void drawDigit(const Canvas& canvas, const assets::ImageSpec& desc) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    TextStyle back;
    back.size = h * 1.0;
    back.fill = hex(0x8f1d12);
    back.outline = hex(0x8f1d12);
    back.outlineWidth = w * 0.09;
    back.maxWidth = w - 2;
    back.shadow = 2;
    drawText(cr, desc.text, w / 2, h / 2, back);
    // The face: a warm gradient filling the glyph, inside a white line.
    textPath(cr, desc.text, w / 2, h / 2, back);
    cairo_set_line_width(cr, w * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The gradient fill hides the inner half of this stroke. At w = 100 the red reaches 9 units
    // outside the glyph and the white 2.5, so 6.5 of red stay visible around it.
    cairo_stroke_preserve(cr);
    verticalGradient(cr, h * 0.15, h * 0.85, hex(0xfff27a), hex(0xff7b1c));
    cairo_fill(cr);
}

void drawBaseSlab(const Canvas& canvas, const assets::ImageSpec&) {
    drawSlab(canvas.cr, 0, 0, canvas.width, canvas.height);
}

void drawRedLine(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_rectangle(canvas.cr, 0, 0, canvas.width, canvas.height);
    setColor(canvas.cr, palette::lineRed);
    cairo_fill(canvas.cr);
}

// A thick gold bracket in a dark rim: it shows on the light backdrops and on every
// button face alike. Four of them, turned, frame whatever the keys have focused.
void drawFocusCorner(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    // The bracket's corner lies 0.2 w from the edges and the wider stroke extends 0.18 w to each
    // side of it, so the corner is not cut off by the image. The gold stroke on the same path
    // leaves 0.08 w of ink on either side.
    const double w = canvas.width, h = canvas.height, inset = w * 0.2;
    cairo_move_to(cr, inset, h - inset * 0.6);
    cairo_line_to(cr, inset, inset);
    cairo_line_to(cr, w - inset * 0.6, inset);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, w * 0.36);
    setColor(cr, palette::ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, w * 0.2);
    setColor(cr, palette::gold);
    cairo_stroke(cr);
}

void drawHudPill(const Canvas& canvas, const assets::ImageSpec&) {
    drawCreamPill(canvas.cr, canvas.width, canvas.height);
}

void drawHudClock(const Canvas& canvas, const assets::ImageSpec&) {
    drawCreamPill(canvas.cr, canvas.width, canvas.height);
    // The dial sits at the left end and the rest of the pill stays empty. For a height of 40 it is
    // centred at 20.8 with radius 13.6, covering 7.2 to 34.4.
    const double r = canvas.height * 0.34;
    drawClockFace(canvas.cr, canvas.height * 0.52, canvas.height / 2, r);
}

void drawNextBox(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    roundedRect(cr, 0, 0, w, h, 7);
    setColor(cr, palette::rim);
    cairo_fill(cr);
    roundedRect(cr, 2.5, 2.5, w - 5, h - 5, 5);
    verticalGradient(cr, 0, h, hex(0xfbe3bd), {1, 1, 1});
    cairo_fill(cr);
    // A faint inner shadow at the top: the preview sits in a well.
    roundedRect(cr, 2.5, 2.5, w - 5, h - 5, 5);
    // The gradient fades out at y = 8, and past its last stop cairo goes on with that stop's
    // colour, here fully transparent. Filling the whole box therefore tints only its top 5.5
    // units, while the path keeps the shadow inside the rounded corners.
    cairo_pattern_t* shadow = cairo_pattern_create_linear(0, 2.5, 0, 8);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0.45, 0.25, 0.05, 0.35);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0.45, 0.25, 0.05, 0);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
}

}  // namespace brimble::art
