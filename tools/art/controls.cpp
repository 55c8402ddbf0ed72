// Buttons, icon buttons, toggles, captions and title ribbons.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

using assets::Tone;

// Pictograms are drawn in white on a button face, in a box of `size` centred on (cx, cy).
void pictogramMail(cairo_t* cr, double cx, double cy, double size) {
    // At size 40 the envelope is 40 wide and 28 high.
    const double w = size, h = size * 0.7;
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, size * 0.08);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    // The preserving fill left the body's outline as the current path. Dropping it here keeps the
    // flap's stroke from running round the whole envelope.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2 + 1, cy - h / 2 + 1);
    cairo_line_to(cr, cx, cy + h * 0.08);
    cairo_line_to(cr, cx + w / 2 - 1, cy - h / 2 + 1);
    cairo_set_source_rgba(cr, 0.45, 0.25, 0.05, 0.8);
    cairo_set_line_width(cr, size * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void pictogramPeople(cairo_t* cr, double cx, double cy, double size) {
    // Two friends, the one behind a little smaller.
    const struct {
        // `dx` is already in drawing units, while `scale` is a factor on `size`. The array order
        // is the paint order, so the fainter figure comes first and the front one covers part of
        // it.
        double dx, scale, alpha;
    } people[] = {{size * 0.2, 0.8, 0.75}, {-size * 0.1, 1.0, 1.0}};
    for (const auto& p : people) {
        const double s = size * p.scale;
        const double x = cx + p.dx;
        cairo_set_source_rgba(cr, 1, 1, 1, p.alpha);
        cairo_arc(cr, x, cy - s * 0.2, s * 0.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        // With y growing downwards, pi to 2 pi runs over the top, and closing the path adds the
        // flat base. At size 100 the front figure's head ends at cy and the shoulders start at cy
        // + 6, which leaves a thin gap as a neck.
        cairo_arc(cr, x, cy + s * 0.42, s * 0.36, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void pictogramBubble(cairo_t* cr, double cx, double cy, double size) {
    const double w = size, h = size * 0.68;
    // The body sits 0.08 of `size` above the centre to leave room for the tail. The dots further
    // down use the same offset, so change both together.
    roundedRect(cr, cx - w / 2, cy - h / 2 - size * 0.08, w, h, h * 0.45);
    cairo_move_to(cr, cx - w * 0.22, cy + h / 2 - size * 0.12);
    cairo_line_to(cr, cx - w * 0.34, cy + h / 2 + size * 0.18);
    cairo_line_to(cr, cx, cy + h / 2 - size * 0.12);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.45, 0.35);
    for (int i = -1; i <= 1; ++i) {
        cairo_arc(cr, cx + i * w * 0.25, cy - size * 0.08, size * 0.07, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A pictogram's path filled white, edged by a faint dark line.
void fillPictogram(cairo_t* cr, double size) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The caller must have built the path already. The fill preserves it for the edge line, and
    // the stroke then uses it up. Half of the line, 0.03 of `size`, falls outside the shape.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, size * 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void pictogramBack(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    const double arrow[] = {cx - s, cy,           cx - s * 0.05, cy - s * 0.8, cx - s * 0.05, cy - s * 0.35,
                            cx + s, cy - s * 0.35, cx + s,        cy + s * 0.35, cx - s * 0.05, cy + s * 0.35,
                            cx - s * 0.05, cy + s * 0.8};
    // The count is in points, not numbers: 14 coordinates make 7 points. It has to follow any
    // change to the array.
    polygonPath(cr, arrow, 7);
    fillPictogram(cr, size);
}

void pictogramPause(cairo_t* cr, double cx, double cy, double size) {
    // At size 100 the bars run from 34 to 6 left of cx and from 6 to 34 right of it, an even gap
    // of 12.
    const double barW = size * 0.28, barH = size * 0.9;
    cairo_set_source_rgb(cr, 1, 1, 1);
    roundedRect(cr, cx - size * 0.34, cy - barH / 2, barW, barH, barW * 0.3);
    roundedRect(cr, cx + size * 0.06, cy - barH / 2, barW, barH, barW * 0.3);
    cairo_fill(cr);
}

void pictogramNote(cairo_t* cr, double cx, double cy, double size) {
    // A pair of beamed quavers.
    const double s = size;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.28, cy + s * 0.3);
    // A circle added under this stretched matrix becomes a flat ellipse. The path keeps that shape
    // after the restore, so the stems and beam can use plain coordinates again.
    cairo_scale(cr, 1.25, 0.9);
    cairo_arc(cr, 0, 0, s * 0.16, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.3, cy + s * 0.2);
    cairo_scale(cr, 1.25, 0.9);
    cairo_arc(cr, 0, 0, s * 0.16, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    const double stemW = s * 0.1;
    // Both stems end at the height of their note head's centre. At size 100 the left one runs from
    // cy - 38 to cy + 30. The beam starts at the left stem's outer edge, cx - 18, and ends at the
    // right one's, cx + 50, so these numbers move together.
    cairo_rectangle(cr, cx - s * 0.28 + s * 0.1, cy - s * 0.38, stemW, s * 0.68);
    cairo_rectangle(cr, cx + s * 0.3 + s * 0.1, cy - s * 0.48, stemW, s * 0.68);
    cairo_fill(cr);
    const double beam[] = {cx - s * 0.18, cy - s * 0.38, cx + s * 0.5, cy - s * 0.48,
                           cx + s * 0.5, cy - s * 0.3, cx - s * 0.18, cy - s * 0.2};
    polygonPath(cr, beam, 4);
    cairo_fill(cr);
}

void pictogramSpeaker(cairo_t* cr, double cx, double cy, double size, bool waves) {
    const double s = size / 2;
    const double body[] = {cx - s, cy - s * 0.35, cx - s * 0.45, cy - s * 0.35, cx + s * 0.1, cy - s * 0.85,
                           cx + s * 0.1, cy + s * 0.85, cx - s * 0.45, cy + s * 0.35, cx - s, cy + s * 0.35};
    polygonPath(cr, body, 6);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    if (!waves) return;
    cairo_set_line_width(cr, size * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two arcs around the cone's mouth, with radii of 0.38 and 0.76 of `s`. Each is stroked on its
    // own, as a shared path would join the end of the first to the start of the second.
    for (int i = 1; i <= 2; ++i) {
        cairo_arc(cr, cx + s * 0.1, cy, s * 0.38 * i, -0.8, 0.8);
        cairo_stroke(cr);
    }
}

// A triangle pointing right: play, here to watch a kept run.
void pictogramPlay(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    const double triangle[] = {cx - s * 0.6, cy - s * 0.85, cx + s * 0.85, cy, cx - s * 0.6, cy + s * 0.85};
    polygonPath(cr, triangle, 3);
    fillPictogram(cr, size);
}

void drawPictogram(cairo_t* cr, std::string_view name, double cx, double cy, double size) {
    // A name that matches nothing, the empty one included, draws nothing and leaves the button
    // face bare. The pictograms leave their colour and line settings behind in the context, so
    // callers set their own before drawing on.
    if (name == "mail") pictogramMail(cr, cx, cy, size);
    else if (name == "people") pictogramPeople(cr, cx, cy, size);
    else if (name == "bubble") pictogramBubble(cr, cx, cy, size);
    else if (name == "back") pictogramBack(cr, cx, cy, size);
    else if (name == "pause") pictogramPause(cr, cx, cy, size);
    else if (name == "music") pictogramNote(cr, cx, cy, size);
    else if (name == "sound") pictogramSpeaker(cr, cx, cy, size, true);
    else if (name == "play") pictogramPlay(cr, cx, cy, size);
}

// At least one unit, so small controls keep a visible rim: a height of 10 gives 1, a height of 50
// gives 3.
double rimWidth(double h) { return std::max(1.0, h * 0.06); }

}  // namespace

// Looks up the tone's three colours and hands over to the overload below, which callers with
// colours of their own use directly.
void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, double radius, Tone tone) {
    drawButtonFace(cr, x, y, w, h, radius, palette::toneColors(tone));
}

// Paints from back to front: the whole shape in the dark colour, the gradient face over it, then
// the gloss. The rim and lip are simply the dark parts left uncovered. With the least rim and lip,
// `h` must be above 3.5 for the face to have any height.
void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, double radius,
                    const palette::ToneColors& colors) {
    const double rim = rimWidth(h);
    // The rim and a darker lip at the bottom give the face its depth.
    roundedRect(cr, x, y, w, h, radius);
    setColor(cr, colors.dark);
    cairo_fill(cr);
    // At a height of 50 the rim is 3 and the lip 4, so the face covers 3 to 43. The callers below
    // repeat this formula to centre their content on the face, so it has to change in all of them
    // at once.
    const double lip = std::max(1.5, h * 0.08);
    // Taking the rim off the radius keeps the inner corners concentric with the outer ones, so the
    // rim stays equally wide round the bends.
    roundedRect(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim - lip, radius - rim);
    verticalGradient(cr, y + rim, y + h - rim - lip, colors.light, colors.base);
    cairo_fill(cr);
    // Gloss on the upper half.
    const double glossH = (h - 2 * rim - lip) * 0.45;
    roundedRect(cr, x + rim * 2.2, y + rim * 1.6, w - rim * 4.4, glossH, std::max(1.0, radius - rim * 2));
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y + rim, 0, y + rim + glossH);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.08);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    // The context took its own reference when the pattern became its source. This gives up the one
    // from creation, which would otherwise leak with each face drawn.
    cairo_pattern_destroy(gloss);
}

void drawButton(const Canvas& canvas, const assets::ImageSpec& desc) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    drawButtonFace(cr, 0, 0, w, h, h * 0.42, desc.tone);
    const palette::ToneColors colors = palette::toneColors(desc.tone);
    const double lip = std::max(1.5, h * 0.08);
    TextStyle style;
    style.size = h * 0.46;
    style.outline = darker(colors.dark, 0.1);
    style.outlineWidth = std::max(1.0, h * 0.05);
    // Keeps 0.3 of the height free at either end, clear of the round corners: a 200 by 50 button
    // allows 170.
    style.maxWidth = w - h * 0.6;
    style.shadow = std::max(0.8, h * 0.03);
    // Centred on the part above the lip, not on the canvas: at a height of 50 that is 23 instead
    // of 25.
    drawText(cr, desc.text, w / 2, (h - lip) / 2, style);
}

// Here `desc.text` names a pictogram and is not written on the button.
void drawIconButton(const Canvas& canvas, const assets::ImageSpec& desc) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    drawButtonFace(cr, 0, 0, w, h, std::min(w, h) * 0.3, desc.tone);
    const double lip = std::max(1.5, h * 0.08);
    // The smaller side of the visible face sets the size, so the pictogram fits wide and narrow
    // buttons alike: 80 by 50 gives 0.6 of 46, or 27.6.
    drawPictogram(cr, desc.text, w / 2, (h - lip) / 2, std::min(w, h - lip) * 0.6);
}

void drawToggle(const Canvas& canvas, const assets::ImageSpec& desc) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    // The tone carries the state: any tone other than `off` counts as on.
    const bool on = desc.tone != Tone::off;
    drawButtonFace(cr, 0, 0, w, h, h * 0.3, desc.tone);
    const double lip = std::max(1.5, h * 0.08);
    const double cy = (h - lip) / 2;
    const double iconSize = h * 0.52;
    const double iconX = w * 0.3;
    drawPictogram(cr, desc.text, iconX, cy, iconSize);
    if (!on) {
        // A red stroke across the pictogram: off at a glance, in colour and in shape.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, iconX - iconSize * 0.6, cy + iconSize * 0.55);
        cairo_line_to(cr, iconX + iconSize * 0.6, cy - iconSize * 0.55);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, h * 0.16);
        // The same line is stroked twice, so the path must survive the first pass. At a height of
        // 50 a white line of 8 lies under a red one of 4.5, which leaves a white edge of 1.75 on
        // both sides.
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xe0261b));
        cairo_set_line_width(cr, h * 0.09);
        cairo_stroke(cr);
    }
    TextStyle style;
    style.size = h * 0.3;
    style.outline = palette::toneColors(desc.tone).dark;
    style.outlineWidth = std::max(1.0, h * 0.05);
    style.maxWidth = w * 0.4;
    // `desc.text` already names the pictogram, so the word comes from the state. Its limit of 0.4
    // of the width, centred at 0.72, keeps it between 0.52 and 0.92.
    drawText(cr, on ? "ON" : "OFF", w * 0.72, cy, style);
}

void drawLabel(const Canvas& canvas, const assets::ImageSpec& desc) {
    TextStyle style;
    style.size = canvas.height * 0.9;
    style.fill = palette::ink;
    style.outline = {1, 1, 1};
    // No background is painted here, so the white outline is what sets the dark letters off from
    // whatever lies behind the label.
    style.outlineWidth = canvas.height * 0.09;
    style.maxWidth = canvas.width - 2;
    drawText(canvas.cr, desc.text, canvas.width / 2, canvas.height / 2, style);
}

void drawHeading(const Canvas& canvas, const assets::ImageSpec& desc) {
    // A ribbon: a main band with folded tails tucked behind it.
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    // At a height of 100 the band covers 10 to 82 and the tails 26 to 92, so the tails hang 10
    // below it.
    const double bandH = h * 0.72, bandY = (h - bandH) / 2 - h * 0.04;
    const double tail = w * 0.1;
    const Rgb band = hex(0xe5402f), bandDark = hex(0x8f1d12);
    // Left tail, then right, both before the band, which hides their inner ends. At a width of 100
    // the left tail runs from 0 to 16 and the band starts at 10. The fifth point uses `side` to
    // cut the notch inwards at both ends.
    for (int side = -1; side <= 1; side += 2) {
        const double x0 = side < 0 ? 0 : w;
        const double x1 = side < 0 ? tail * 1.6 : w - tail * 1.6;
        const double tailShape[] = {x0, bandY + h * 0.16, x1, bandY + h * 0.16, x1, bandY + bandH + h * 0.1,
                                    x0, bandY + bandH + h * 0.1, x0 + side * -tail * 0.55, bandY + bandH * 0.6 + h * 0.12};
        polygonPath(cr, tailShape, 5);
        setColor(cr, darker(band, 0.25));
        cairo_fill_preserve(cr);
        setColor(cr, bandDark);
        cairo_set_line_width(cr, std::max(1.0, h * 0.03));
        cairo_stroke(cr);
    }
    roundedRect(cr, tail, bandY, w - 2 * tail, bandH, bandH * 0.18);
    setColor(cr, bandDark);
    cairo_fill(cr);
    const double rim = std::max(1.0, h * 0.04);
    // The dark band underneath shows round this smaller one as its rim.
    roundedRect(cr, tail + rim, bandY + rim, w - 2 * tail - 2 * rim, bandH - 2 * rim, bandH * 0.15);
    verticalGradient(cr, bandY, bandY + bandH, hex(0xff7a5c), band);
    cairo_fill(cr);
    TextStyle style;
    style.size = bandH * 0.6;
    style.outline = bandDark;
    style.outlineWidth = std::max(1.0, bandH * 0.06);
    style.maxWidth = w - 2 * tail - bandH * 0.5;
    style.shadow = std::max(1.0, bandH * 0.04);
    // The text follows the raised band, so its centre is at 46 on a canvas 100 high.
    drawText(cr, desc.text, w / 2, bandY + bandH / 2, style);
}

}  // namespace brimble::art
