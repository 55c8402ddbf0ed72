// The level editor's own artwork: the cream faces of its controls (the game writes their
// labels over them), the shape switches lit or dark, the frame round its small picture of
// the field, and the grips on that picture's two lines.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

// Cream like the panels and tiles, rimmed in their orange-brown: dark labels read on it.
constexpr palette::ToneColors kCreamFace{hex(0xffffff), palette::creamShade, palette::rim};

double faceRadius(double w, double h) { return std::min(w, h) * 0.32; }

// A tick in a green disc: the switch is on, in shape as well as in colour.
void drawOnBadge(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, palette::toneColors(assets::Tone::green).dark);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    setColor(cr, palette::toneColors(assets::Tone::green).base);
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.45, cy + r * 0.02);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.38);
    cairo_line_to(cr, cx + r * 0.48, cy - r * 0.36);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, r * 0.32);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A face pressed in: dark at the top where the rim shades it, no gloss and no lip.
void drawSunkenFace(cairo_t* cr, double w, double h, double radius) {
    const palette::ToneColors grey = palette::toneColors(assets::Tone::off);
    roundedRect(cr, 0, 0, w, h, radius);
    setColor(cr, grey.dark);
    cairo_fill(cr);
    const double rim = std::max(1.0, h * 0.06);
    roundedRect(cr, rim, rim, w - 2 * rim, h - 2 * rim, radius - rim);
    verticalGradient(cr, rim, h - rim, grey.base, grey.light);
    cairo_fill(cr);
    roundedRect(cr, rim, rim, w - 2 * rim, h - 2 * rim, radius - rim);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, rim * 1.4);
    cairo_stroke(cr);
}

// The target line's flag on a pole, or the bottom line's arrow down onto a floor, in white.
void drawHandlePictogram(cairo_t* cr, std::string_view line, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_set_source_rgb(cr, 1, 1, 1);
    if (line == "target") {
        cairo_rectangle(cr, cx - s * 0.6, cy - s, s * 0.22, s * 2);
        const double flag[] = {cx - s * 0.4, cy - s, cx + s * 0.8, cy - s * 0.5, cx - s * 0.4, cy};
        polygonPath(cr, flag, 3);
        cairo_fill(cr);
        return;
    }
    const double arrow[] = {cx - s * 0.7, cy - s * 0.2, cx + s * 0.7, cy - s * 0.2, cx, cy + s * 0.5};
    polygonPath(cr, arrow, 3);
    cairo_rectangle(cr, cx - s * 0.22, cy - s, s * 0.44, s * 0.85);
    cairo_rectangle(cr, cx - s * 0.9, cy + s * 0.65, s * 1.8, s * 0.3);
    cairo_fill(cr);
}

}  // namespace

void drawEditorButton(const Canvas& canvas, const assets::ImageSpec&) {
    drawButtonFace(canvas.cr, 0, 0, canvas.width, canvas.height, faceRadius(canvas.width, canvas.height), kCreamFace);
}

void drawShapeToggle(const Canvas& canvas, const assets::ImageSpec& desc) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    const double badge = h * 0.17;
    if (desc.tone == assets::Tone::off) {
        drawSunkenFace(cr, w, h, faceRadius(w, h));
        // An empty ring where the lit switch shows its tick.
        cairo_arc(cr, w - badge * 1.25, badge * 1.25, badge * 0.7, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_set_line_width(cr, std::max(1.0, badge * 0.3));
        cairo_stroke(cr);
        return;
    }
    const palette::ToneColors green = palette::toneColors(assets::Tone::green);
    drawButtonFace(cr, 0, 0, w, h, faceRadius(w, h), {hex(0xffffff), hex(0xd9f5c4), green.dark});
    drawOnBadge(cr, w - badge * 1.25, badge * 1.25, badge);
}

void drawFieldFrame(const Canvas& canvas, const assets::ImageSpec&) {
    // A wooden frame 4 units wide: the game lays the field's picture in the hole.
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height, edge = 4;
    roundedRect(cr, 0, 0, w, h, edge * 1.5);
    verticalGradient(cr, 0, h, palette::woodLight, palette::wood);
    cairo_fill(cr);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, edge * 1.5);
    setColor(cr, darker(palette::wood, 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, edge - 0.5, edge - 0.5, w - 2 * edge + 1, h - 2 * edge + 1);
    setColor(cr, palette::ink);
    cairo_fill(cr);
}

void drawLineHandle(const Canvas& canvas, const assets::ImageSpec& desc) {
    // A red tab in the line's own colour, a grip a finger finds at once.
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    const palette::ToneColors red{lighter(palette::lineRed, 0.35), palette::lineRed, darker(palette::lineRed, 0.4)};
    drawButtonFace(cr, 0, 0, w, h, h * 0.4, red);
    const double lip = std::max(1.5, h * 0.08);
    drawHandlePictogram(cr, desc.text, w / 2, (h - lip) / 2, (h - lip) * 0.7);
}

}  // namespace brimble::art
