#pragma once
// Small drawing vocabulary shared by every recipe: colours, rounded shapes, gradients,
// outlined text in the game's font. Recipes draw in display units; the canvas is already
// scaled for the "@2x" twin.
#include <cairo.h>

#include <cstdint>
#include <string_view>

namespace brimble::art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// The surface being drawn, in display units.
struct Canvas {
    cairo_t* cr;
    double width;
    double height;
    double scale;  // device pixels per display unit: 1, or 2 for the twin
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
void polygonPath(cairo_t* cr, const double* xy, int count);
// Sets a vertical linear gradient from `top` at y0 to `bottom` at y1 as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);

// The game's font, asked for by name through fontconfig, with the installed fallback.
const char* fontFamily();

struct TextStyle {
    double size = 16;
    Rgb fill{1, 1, 1};
    Rgb outline{0, 0, 0};
    double outlineWidth = 0;  // 0: no outline
    double maxWidth = 0;      // > 0: the size shrinks until the text fits
    double shadow = 0;        // offset of a soft dark copy below, 0 for none
};

// Draws `text` centred on (cx, cy); vertical centring uses the cap height, so lines of
// capitals sit in the middle of buttons whatever their letters.
void drawText(cairo_t* cr, std::string_view text, double cx, double cy, TextStyle style);
// Adds the outline of `text` to the current path, sized and placed as drawText draws it,
// for recipes that fill or stroke the letters their own way.
void textPath(cairo_t* cr, std::string_view text, double cx, double cy, const TextStyle& style);
// Same as drawText, with the left end at x.
void drawTextLeft(cairo_t* cr, std::string_view text, double x, double cy, TextStyle style);
double textWidth(cairo_t* cr, std::string_view text, double size);

}  // namespace brimble::art
