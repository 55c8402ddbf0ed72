// The endless run's sky: four screens stacked above the field's own backdrop. The first
// starts from the field's warm top colour, each ends in the colour the next begins with,
// and from the third on stars come out; the last is space, and repeats.
#include <algorithm>
#include <cmath>
#include <string>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

// The colours at the screens' edges, from the field's top upward.
constexpr Rgb kEdges[] = {palette::skyTop, hex(0xbfe3f2), hex(0x4f86c6), hex(0x1b2150), hex(0x080a1c)};

// A small repeatable scatter of stars; `amount` 0 to 1 says how many come out.
void stars(cairo_t* cr, double w, double h, double amount, unsigned seed) {
    unsigned state = seed;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xffff) / 65535.0;
    };
    const int count = static_cast<int>(90 * amount);
    for (int i = 0; i < count; ++i) {
        const double x = next() * w, y = next() * h, r = 0.5 + next() * 1.1;
        // Fewer, fainter stars low in a screen that is still turning dark.
        const double fade = amount < 1 ? 1 - y / h : 1;
        cairo_set_source_rgba(cr, 1, 1, 0.9, (0.45 + 0.55 * next()) * fade);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace

void drawSkyTile(const Canvas& canvas, const assets::ImageSpec& desc) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    const int place = desc.text.empty() ? 1 : desc.text[0] - '0';
    const int low = std::min(std::max(place - 1, 0), 3);
    const bool space = place >= 4;
    const Rgb bottom = space ? kEdges[4] : kEdges[low];
    const Rgb top = space ? kEdges[4] : kEdges[low + 1];
    verticalGradient(cr, 0, h, top, bottom);
    cairo_paint(cr);
    if (place == 1) {
        // A last thin cloud where the warm sky turns blue.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_save(cr);
        cairo_translate(cr, w * 0.3, h * 0.7);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, 60, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    if (place >= 3) stars(cr, w, h, space ? 1.0 : 0.5, 7u + static_cast<unsigned>(place));
}

void drawHeightMark(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    // A white notch with a dark edge, pointing into the field from the screen's left edge.
    const double xy[] = {0, 1, w - h * 0.5, 1, w - 1, h * 0.5, w - h * 0.5, h - 1, 0, h - 1};
    polygonPath(cr, xy, 5);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_fill_preserve(cr);
    setColor(cr, palette::ink, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace brimble::art
