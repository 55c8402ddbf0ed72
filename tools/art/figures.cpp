// The pointing hand of the tutorials, the bomb and its blast.
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

const Rgb kSkin = hex(0xffd3a8);
const Rgb kSkinShade = hex(0xf2b27f);

// The hand's outline as shapes in a 62 by 82 box; the fingertip is near the top-left
// corner, where the tutorials expect the finger to touch.
void handShapes(cairo_t* cr) {
    // These calls only add to the current path, and the caller decides whether to stroke or fill
    // it. The radius of 7 is half the finger's width, so the tip is a half circle with its top at
    // (15, 2).
    roundedRect(cr, 8, 2, 14, 46, 7);       // index finger, pointing up
    roundedRect(cr, 8, 32, 44, 36, 11);     // palm
    roundedRect(cr, 21, 27, 12, 18, 6);     // folded fingers
    roundedRect(cr, 31, 29, 11, 17, 5.5);
    roundedRect(cr, 40, 32, 11, 16, 5.5);
    cairo_save(cr);
    cairo_translate(cr, 12, 52);
    // About 34 degrees, turning round the thumb's own centre. Its left end comes to about 2.7, and
    // half the 3.2 outline takes that to 1.1, just inside the image.
    cairo_rotate(cr, -0.6);
    roundedRect(cr, -10, -6, 20, 12, 6);    // thumb, its outline inside the image's left edge
    cairo_restore(cr);
}

}  // namespace

// (x, y) is the corner of the 62 by 82 box, not the fingertip. At scale 2 and (100, 50) the tip
// touches (130, 54).
void drawHandAt(cairo_t* cr, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Sleeve cuff under the wrist.
    roundedRect(cr, 12, 64, 38, 17, 3);
    setColor(cr, palette::ink);
    cairo_fill(cr);
    roundedRect(cr, 14, 66, 34, 13, 2);
    verticalGradient(cr, 66, 79, hex(0xff9f45), hex(0xd9661a));
    cairo_fill(cr);
    // Outline all shapes first, then fill them: one outline around their union.
    handShapes(cr);
    setColor(cr, palette::ink);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The stroke used up the path, so it is built again. This fill hides the inner half of the
    // line and the outlines where shapes overlap, leaving 1.6 units round the whole hand.
    handShapes(cr);
    verticalGradient(cr, 0, 70, kSkin, kSkinShade);
    cairo_fill(cr);
    // Knuckle creases and a nail.
    cairo_set_line_width(cr, 1.1);
    setColor(cr, darker(kSkinShade, 0.25));
    // The creases lie where neighbouring folded fingers overlap, at 31 to 33 and 40 to 42.
    for (double cx : {31.5, 40.5}) {
        cairo_move_to(cr, cx, 36);
        cairo_line_to(cr, cx, 44);
    }
    cairo_stroke(cr);
    roundedRect(cr, 11, 4.5, 8, 8, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawHand(const Canvas& canvas, const assets::ImageSpec&) {
    // The smaller ratio keeps the whole hand inside: 124 by 82 gives scale 1, with the spare width
    // left on the right.
    drawHandAt(canvas.cr, 0, 0, std::min(canvas.width / 62, canvas.height / 82));
}

// Drawn in a 45 by 75 box with its corner at (x, y). The order matters: the neck covers the foot
// of the fuse, the body covers the foot of the neck, and the spark goes over the fuse's tip.
void drawBombAt(cairo_t* cr, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Fuse.
    cairo_move_to(cr, 22.5, 28);
    cairo_curve_to(cr, 22, 18, 33, 20, 31, 9);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x7a5230));
    cairo_stroke(cr);
    // Neck.
    roundedRect(cr, 15, 25, 15, 10, 2);
    verticalGradient(cr, 25, 35, hex(0x8c8c8c), hex(0x3d3d3d));
    cairo_fill(cr);
    // Body.
    cairo_arc(cr, 22.5, 53, 21.5, 0, 2 * M_PI);
    // The inner circle sits up and to the left of the body's centre, which puts the light on that
    // side.
    cairo_pattern_t* body = cairo_pattern_create_radial(15, 45, 2, 22.5, 53, 22);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.45, 0.45, 0.5);
    cairo_pattern_add_color_stop_rgb(body, 0.6, 0.16, 0.16, 0.2);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.05, 0.05, 0.07);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_save(cr);
    cairo_translate(cr, 13.5, 44);
    cairo_rotate(cr, -0.7);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    // Spark.
    starPath(cr, 32, 7, 7, 3, 8);
    setColor(cr, hex(0xff6a00));
    cairo_fill(cr);
    starPath(cr, 32, 7, 4.2, 1.8, 8);
    setColor(cr, hex(0xffe14d));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawBomb(const Canvas& canvas, const assets::ImageSpec&) {
    drawBombAt(canvas.cr, 0, 0, std::min(canvas.width / 45, canvas.height / 75));
}

void drawExplosion(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    // Smoke puffs behind the burst.
    const double puffs[][3] = {{0.2, 0.3, 0.17}, {0.8, 0.28, 0.16}, {0.18, 0.75, 0.15}, {0.82, 0.74, 0.17}};
    // The centre is given in fractions of width and height, but the radius in width alone, so
    // puffs stay round on any canvas.
    for (const auto& p : puffs) {
        cairo_arc(cr, p[0] * w, p[1] * h, p[2] * w, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.45, 0.42, 0.4, 0.55);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Stretches x only, so shapes measured in heights fill the width too: on 200 by 100 the outer
    // radius of 50 reaches 100 sideways.
    cairo_scale(cr, w / h, 1);
    const struct {
        double outer, inner;
        Rgb color;
    } rings[] = {{0.5, 0.3, hex(0xd42a12)}, {0.4, 0.24, hex(0xff7b12)}, {0.29, 0.17, hex(0xffd23a)}};
    // Largest first, as each smaller star covers the middle of the one before.
    for (const auto& ring : rings) {
        starPath(cr, 0, 0, ring.outer * h, ring.inner * h, 11);
        setColor(cr, ring.color);
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, 0, h * 0.11, 0, 2 * M_PI);
    setColor(cr, hex(0xfffbe0));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace brimble::art
