// The desktop edition's own pictures: the window's margins and the icon.
#include <cmath>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {

namespace {

// The sky is drawn this small, then stretched back with smooth filtering: a cheap blur
// that keeps its colours and loses its detail, so the margins never compete with the game.
constexpr int kBlurredWidth = 24;
constexpr int kBlurredHeight = 36;

void paintBlurredSky(cairo_t* cr, double w, double h) {
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBlurredWidth, kBlurredHeight);
    cairo_t* sc = cairo_create(small);
    cairo_scale(sc, kBlurredWidth / w, kBlurredHeight / h);
    drawSky(sc, w, h);
    cairo_destroy(sc);
    cairo_save(cr);
    cairo_scale(cr, w / kBlurredWidth, h / kBlurredHeight);
    cairo_set_source_surface(cr, small, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(small);
}

}  // namespace

void drawWindowMargin(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    paintBlurredSky(cr, w, h);
    // Darkened in the warm brown of the game's rims, more so towards the window's edges.
    setColor(cr, darker(palette::rim, 0.45), 0.5);
    cairo_paint(cr);
    cairo_pattern_t* vignette = cairo_pattern_create_radial(w / 2, h / 2, h * 0.2, w / 2, h / 2, h * 0.75);
    cairo_pattern_add_color_stop_rgba(vignette, 0, palette::ink.r, palette::ink.g, palette::ink.b, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, palette::ink.r, palette::ink.g, palette::ink.b, 0.4);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
}

void drawAppIcon(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double s = canvas.width;  // square
    const double inset = s * 0.06, side = s - 2 * inset, radius = s * 0.2;
    // A rounded tile of sky with the game's rim.
    cairo_save(cr);
    roundedRect(cr, inset, inset, side, side, radius);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, inset, inset);
    cairo_scale(cr, side / 320, side / 320);
    drawSky(cr, 320, 320);
    cairo_restore(cr);
    // A small tower on a slab: two boxes and the round piece on top, below the red line.
    drawSlab(cr, s * 0.2, s * 0.74, s * 0.6, s * 0.07);
    drawPieceAt(cr, "8", s * 0.5, s * 0.62, s / 256 * 1.2);
    drawPieceAt(cr, "2", s * 0.47, s * 0.44, s / 256 * 1.15, -0.08);
    drawPieceAt(cr, "4", s * 0.52, s * 0.285, s / 256 * 1.0);
    setColor(cr, palette::lineRed);
    cairo_rectangle(cr, inset, s * 0.165, side, s * 0.025);
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRect(cr, inset, inset, side, side, radius);
    setColor(cr, palette::rim);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
}

}  // namespace brimble::art
