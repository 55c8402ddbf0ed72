/*
 * Builds paths, sets colours and gradients, and places text on a cairo context. The shape
 * functions only append a closed subpath, and the colour functions only set the source, so a
 * caller combines one of each and then fills or strokes. Text is first measured, shrunk if it has
 * a maximum width, and then placed by its advance and the height of a capital. The context's
 * selected font is shared state between these steps: the font must be set at the final size before
 * capHeight or drawAt runs.
 */
#include "paint.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace brimble::art {

// Linear and not clamped: t = 0 gives a and t = 1 gives b. A channel of 0.5 mixed with white at
// 0.3 becomes 0.65.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius above half the shorter side would make the arcs cross. A 100 by 20 box asked for
    // radius 40 gets 10 and becomes a pill.
    radius = std::min(radius, std::min(w, h) / 2);
    // Without a new subpath cairo would join the previous shape to the first arc with a line. The
    // four arcs run clockwise from the top right, and cairo adds the straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top and turns clockwise by half a point each step, outer and inner corners
        // alternating. Five points make ten corners 36 degrees apart.
        const double angle = -M_PI / 2 + i * M_PI / points;
        const double radius = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

// `xy` holds x and y in turn, so it must have 2 * count values. After the new subpath there is no
// current point, and the first cairo_line_to acts as a move.
void polygonPath(cairo_t* cr, const double* xy, int count) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < count; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, pattern);
    // The context keeps its own reference to the pattern, so only ours is dropped here.
    cairo_pattern_destroy(pattern);
}

// The lookup runs once, on the first call, and the returned pointer stays valid because the string
// is static.
const char* fontFamily() {
    static const std::string family = [] {
        // The game asks for "DroidSans-Bold"; where that face is missing, fontconfig's
        // answer is some other family, and we then take the bold DejaVu Sans.
        std::string chosen = "DejaVu Sans";
        if (FcInit()) {
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DroidSans-Bold"));
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            // Both substitutions above have to come before the match. fontconfig answers with the
            // nearest font it has, so a result alone does not show that the wanted face exists;
            // hence the check of the family's first letters.
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* name = nullptr;
            if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
                std::string(reinterpret_cast<const char*>(name)).rfind("Droid", 0) == 0) {
                // `name` points into `match`, so it is copied before the pattern is destroyed.
                chosen = reinterpret_cast<const char*>(name);
            }
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
        return chosen;
    }();
    return family.c_str();
}

namespace {

void selectFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, fontFamily(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

// Text width is taken as proportional to size: without an outline, text 200 wide at size 40 with a
// limit of 100 gets size 20. Measuring leaves the font selected at the unshrunk size, and without
// a limit no font is selected, so callers must select it again.
double fittedSize(cairo_t* cr, std::string_view text, const TextStyle& style) {
    double size = style.size;
    if (style.maxWidth <= 0) return size;
    const double width = textWidth(cr, text, size) + style.outlineWidth;
    if (width > style.maxWidth) size *= style.maxWidth / width;
    return size;
}

// Draws with the font already selected on the context and does not look at `style.size`. The copy
// is needed because cairo wants a terminated string, which a string_view does not promise.
void drawAt(cairo_t* cr, std::string_view text, double x, double baseline, const TextStyle& style) {
    const std::string owned(text);
    if (style.shadow > 0) {
        cairo_move_to(cr, x, baseline + style.shadow);
        cairo_text_path(cr, owned.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, owned.c_str());
    if (style.outlineWidth > 0) {
        setColor(cr, style.outline);
        // Half of a stroke falls inside the letters and is covered by the fill, so the width is
        // doubled to leave `outlineWidth` showing outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    cairo_fill(cr);
}

double capHeight(cairo_t* cr) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "H", &extents);
    // The bearing is negative for ink above the baseline. The result belongs to the font selected
    // at the moment of the call.
    return -extents.y_bearing;
}

}  // namespace

double textWidth(cairo_t* cr, std::string_view text, double size) {
    selectFont(cr, size);
    cairo_text_extents_t extents;
    const std::string owned(text);
    cairo_text_extents(cr, owned.c_str(), &extents);
    // The advance and not the inked width, so trailing spaces count too.
    return extents.x_advance;
}

void drawText(cairo_t* cr, std::string_view text, double cx, double cy, TextStyle style) {
    const double size = fittedSize(cr, text, style);
    const double width = textWidth(cr, text, size);  // also selects the font at `size`
    // Half a capital below `cy` is the baseline: with capitals 14 high and cy = 20 it lies at 27,
    // and they span 13 to 27.
    drawAt(cr, text, cx - width / 2, cy + capHeight(cr) / 2, style);
}

void textPath(cairo_t* cr, std::string_view text, double cx, double cy, const TextStyle& style) {
    const double size = fittedSize(cr, text, style);
    const double width = textWidth(cr, text, size);  // also selects the font at `size`
    cairo_move_to(cr, cx - width / 2, cy + capHeight(cr) / 2);
    cairo_text_path(cr, std::string(text).c_str());
}

void drawTextLeft(cairo_t* cr, std::string_view text, double x, double cy, TextStyle style) {
    const double size = fittedSize(cr, text, style);
    // Nothing is measured for placement here, so the fitted font has to be selected explicitly
    // before capHeight and drawAt use it.
    selectFont(cr, size);
    drawAt(cr, text, x, cy + capHeight(cr) / 2, style);
}

}  // namespace brimble::art
