// Full-screen backgrounds, result panels and the banner strips for the maker's other games.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

// Paints backgrounds, cards and banner strips by laying cairo shapes over one another, so the
// order of calls is the depth order. drawSky is the base of the field, menu and help backgrounds,
// and the last two add slabs and text on top. drawPanel builds on drawCard, while drawBanner picks
// one entry of a fixed table and hands its emblem to drawEmblem. All of them share the cairo
// context, whose path, source, transform and fill rule carry over from one call to the next, so
// code that moves, scales or clips it saves and restores it.
void cloud(cairo_t* cr, double cx, double cy, double size, double alpha) {
    const double puffs[][3] = {{-0.5, 0.1, 0.32}, {-0.15, -0.15, 0.42}, {0.3, -0.05, 0.36}, {0.6, 0.15, 0.25},
                               {0.05, 0.18, 0.3}};
    // Each puff needs its own sub-path, or cairo_arc would join it to the previous circle with a
    // straight line. Offsets and radii are shares of `size`: at size 60 the first puff sits 30
    // left of cx with a radius of 19.2.
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + p[0] * size, cy + p[1] * size, p[2] * size, 0, 2 * M_PI);
    }
    // The circles all run the same way round, so the winding rule counts their overlaps as inside
    // and the single fill lays `alpha` down evenly. Filling puff by puff would make the overlaps
    // whiter.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

// The ridge is two sines sampled every 4 units. Their weights 0.6 and 0.4 add up to 1, so it stays
// within `amplitude` of baseY. The path starts and ends at y = h, which fills everything below the
// ridge, and a different `phase` keeps two ranges from running in step.
void hills(cairo_t* cr, double w, double h, double baseY, double amplitude, double phase, Rgb color) {
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 4)
        cairo_line_to(cr, x, baseY - amplitude * (0.6 * std::sin(x / 53 + phase) + 0.4 * std::sin(x / 23 + phase * 2)));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill(cr);
}

// The logo word, each letter in a piece colour, bouncing a little.
void drawLogo(cairo_t* cr, double cx, double cy, double size) {
    const std::string word = "BRIMBLE";
    // Indexed by letter position, so there must be at least as many colours as letters in `word`;
    // both have seven.
    const Rgb colors[] = {hex(0xec4b3c), hex(0xff8b2e), hex(0xffc52e), hex(0x4cb944),
                          hex(0x2f7df6), hex(0xa552d6), hex(0xf25ca8)};
    double total = 0;
    std::vector<double> widths;
    for (char letter : word) {
        // The letters are measured first because the total is needed to place the first one. The
        // factor 0.96 sets them slightly closer, and as it goes into both the total and the
        // advance, the word stays centred on cx.
        widths.push_back(textWidth(cr, std::string(1, letter), size) * 0.96);
        total += widths.back();
    }
    double x = cx - total / 2;
    for (size_t i = 0; i < word.size(); ++i) {
        const double lx = x + widths[i] / 2;
        // Even letters rise and lean left, odd ones sink and lean right. At size 44 the shift is
        // 2.2 units each way.
        const double ly = cy + (i % 2 == 0 ? -1 : 1) * size * 0.05;
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        cairo_rotate(cr, (i % 2 == 0 ? -1 : 1) * 0.06);
        TextStyle style;
        style.size = size;
        style.fill = colors[i];
        style.outline = palette::ink;
        style.outlineWidth = size * 0.09;
        style.shadow = size * 0.06;
        drawText(cr, std::string(1, word[i]), 0, 0, style);
        // The shine is the same letter again in a lighter shade, without outline or shadow,
        // clipped to the band from -size to -0.22 * size so that just its upper part is lit. A
        // clip can only shrink, so it has to be restored before the next letter.
        TextStyle shine = style;
        shine.fill = lighter(colors[i], 0.5);
        shine.outlineWidth = 0;
        shine.shadow = 0;
        cairo_save(cr);
        cairo_rectangle(cr, -size, -size, 2 * size, size * 0.78);
        cairo_clip(cr);
        drawText(cr, std::string(1, word[i]), 0, 0, shine);
        cairo_restore(cr);
        cairo_restore(cr);
        x += widths[i];
    }
}


// Selects the branch of drawEmblem. That switch has no default, so a value added here draws
// nothing until it gets a case.
enum class Emblem { pebbles, moon, drop, leaf, lantern, gem };

// The emblem of one of the maker's other games, in a box of `size` centred on (cx, cy).
void drawEmblem(cairo_t* cr, Emblem emblem, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (emblem) {
        case Emblem::pebbles: {
            const double stones[][3] = {{-0.45, 0.35, 0.32}, {0.05, 0.05, 0.36}, {0.5, -0.3, 0.3}};
            for (const auto& stone : stones) {
                // The scale turns the circle into a flat ellipse. It is undone before filling and
                // stroking, since cairo keeps the path across a restore: the outline then has the
                // same width all round and the gradient spans the whole emblem, not the single
                // stone.
                cairo_save(cr);
                cairo_translate(cr, cx + stone[0] * s, cy + stone[1] * s);
                cairo_scale(cr, 1.3, 0.8);
                cairo_arc(cr, 0, 0, stone[2] * s, 0, 2 * M_PI);
                cairo_restore(cr);
                verticalGradient(cr, cy - s, cy + s, hex(0xd9d4cc), hex(0x8a8278));
                cairo_fill_preserve(cr);
                setColor(cr, hex(0x5b544b));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
            break;
        }
        case Emblem::moon:
            cairo_arc(cr, cx - s * 0.1, cy, s * 0.75, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, cx + s * 0.25, cy - s * 0.2, s * 0.62, 2 * M_PI, 0);
            // Even-odd leaves the overlap of the two discs empty, which cuts the crescent. The
            // rule is part of the context's state, so it is set back to winding before the star
            // and whatever is drawn later.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            setColor(cr, hex(0xffe066));
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            starPath(cr, cx + s * 0.55, cy + s * 0.45, s * 0.28, s * 0.12);
            setColor(cr, {1, 1, 1});
            cairo_fill(cr);
            break;
        case Emblem::drop:
            cairo_move_to(cr, cx, cy - s * 0.85);
            cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.4, cx + s * 0.7, cy, cx + s * 0.62, cy + s * 0.35);
            // With y pointing down, the arc from 0.1 to pi - 0.1 runs from the right side through
            // the bottom to the left. The curve after it mirrors the first one back to the tip.
            cairo_arc(cr, cx, cy + s * 0.3, s * 0.62, 0.1, M_PI - 0.1);
            cairo_curve_to(cr, cx - s * 0.7, cy, cx - s * 0.2, cy - s * 0.4, cx, cy - s * 0.85);
            verticalGradient(cr, cy - s, cy + s, hex(0x8fd8ff), hex(0x1f8fd6));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0x0d5c91));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_arc(cr, cx - s * 0.25, cy + s * 0.25, s * 0.14, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
            cairo_fill(cr);
            break;
        case Emblem::leaf:
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, -0.7);
            cairo_move_to(cr, -s * 0.85, 0);
            cairo_curve_to(cr, -s * 0.4, -s * 0.6, s * 0.4, -s * 0.6, s * 0.85, 0);
            cairo_curve_to(cr, s * 0.4, s * 0.6, -s * 0.4, s * 0.6, -s * 0.85, 0);
            // Set while the rotation is active, so the gradient runs across the leaf's own width
            // and tilts with it. The midrib below is stroked in the same frame and starts 0.1 * s
            // beyond the leaf's end, which makes the stalk.
            verticalGradient(cr, -s, s, hex(0xffb347), hex(0xd9480f));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0x8a2d06));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_move_to(cr, -s * 0.95, 0);
            cairo_line_to(cr, s * 0.7, 0);
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        case Emblem::lantern:
            cairo_arc(cr, cx, cy + s * 0.05, s * 0.9, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.45);
            cairo_fill(cr);
            roundedRect(cr, cx - s * 0.2, cy - s * 0.8, s * 0.4, s * 0.2, 1);
            roundedRect(cr, cx - s * 0.2, cy + s * 0.6, s * 0.4, s * 0.2, 1);
            setColor(cr, hex(0x5a3408));
            cairo_fill(cr);
            // The glow and the two caps are already down, so the body covers their inner parts. As
            // with the pebbles, the ellipse is built under a scale that is gone again before the
            // fill.
            cairo_save(cr);
            cairo_translate(cr, cx, cy - s * 0.1 + s * 0.1);
            cairo_scale(cr, 0.62, 0.72);
            cairo_arc(cr, 0, 0, s, 0, 2 * M_PI);
            cairo_restore(cr);
            verticalGradient(cr, cy - s, cy + s, hex(0xff8a4d), hex(0xd12f1f));
            cairo_fill(cr);
            cairo_set_line_width(cr, 1);
            setColor(cr, hex(0x8f1d12), 0.7);
            // The middle rib is straight and the outer two bulge: for k = 0.3 the curve starts at
            // 0.3 * s from the centre and reaches 0.435 * s halfway down, inside the body's half
            // width of 0.62 * s.
            for (double k : {-0.3, 0.0, 0.3}) {
                cairo_move_to(cr, cx + k * s, cy - s * 0.6);
                cairo_curve_to(cr, cx + k * s * 1.6, cy, cx + k * s * 1.6, cy, cx + k * s, cy + s * 0.6);
            }
            cairo_stroke(cr);
            break;
        case Emblem::gem: {
            const double outline[] = {cx - s * 0.85, cy - s * 0.25, cx - s * 0.45, cy - s * 0.7, cx + s * 0.45, cy - s * 0.7,
                                      cx + s * 0.85, cy - s * 0.25, cx, cy + s * 0.85};
            polygonPath(cr, outline, 5);
            verticalGradient(cr, cy - s, cy + s, hex(0xff9ad5), hex(0xb0176e));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0x6e0b44));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            // Facet lines: the girdle from corner to corner, then a V from the girdle down to the
            // bottom point. They come after the fill and rim so that they lie on top.
            cairo_move_to(cr, cx - s * 0.85, cy - s * 0.25);
            cairo_line_to(cr, cx + s * 0.85, cy - s * 0.25);
            cairo_move_to(cr, cx - s * 0.3, cy - s * 0.25);
            cairo_line_to(cr, cx, cy + s * 0.85);
            cairo_line_to(cr, cx + s * 0.3, cy - s * 0.25);
            setColor(cr, {1, 1, 1}, 0.6);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            break;
        }
    }
}

}  // namespace

// The warm sky of every screen: light at the top, where the black counters sit, and calm
// in the middle, where the pieces stack.
void drawSky(cairo_t* cr, double w, double h) {
    // cairo_paint covers the whole clip, while w and h just set where the gradient and the shapes
    // fall, so the canvas or the caller's clip has to bound the sky.
    verticalGradient(cr, 0, h, palette::skyTop, palette::skyBottom);
    cairo_paint(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.82, h * 0.12, 5, w * 0.82, h * 0.12, w * 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.92, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.92, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this gives up the one from the create
    // call, which would otherwise leak with each sky drawn.
    cairo_pattern_destroy(glow);
    cloud(cr, w * 0.15, h * 0.2, 60, 0.45);
    cloud(cr, w * 0.85, h * 0.36, 70, 0.35);
    cloud(cr, w * 0.3, h * 0.56, 50, 0.3);
    // Back to front: far hills, near hills, then the ground strip over their feet. With h = 400
    // the far ridge stays between 322 and 350, the near one between 350 and 370, and the ground
    // starts at 376. The heights of the waves are fixed units and don't grow with h.
    hills(cr, w, h, h * 0.84, 14, 0.5, palette::hillFar);
    hills(cr, w, h, h * 0.9, 10, 2.1, palette::hill);
    verticalGradient(cr, h * 0.94, h, hex(0xeaa866), hex(0xd68a4a));
    cairo_rectangle(cr, 0, h * 0.94, w, h * 0.06);
    cairo_fill(cr);
}

// Three layers inside (x, y, w, h): a translucent shadow, the rim and the face. The rim stops 3
// units above the bottom to let the shadow show. For h = 100 the rim ends at y + 97 and the face
// at y + 93, so the rim is 4 units wide on all sides.
void drawCard(cairo_t* cr, double x, double y, double w, double h, double radius) {
    roundedRect(cr, x + 1, y + 3, w - 2, h - 3, radius);
    cairo_set_source_rgba(cr, 0.3, 0.15, 0.02, 0.25);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h - 3, radius);
    setColor(cr, palette::rim);
    cairo_fill(cr);
    roundedRect(cr, x + 4, y + 4, w - 8, h - 11, radius - 3);
    verticalGradient(cr, y, y + h, {1, 1, 1}, palette::cream);
    cairo_fill(cr);
    // The fill consumed the path, so it is built again for the inner edge line.
    roundedRect(cr, x + 4, y + 4, w - 8, h - 11, radius - 3);
    setColor(cr, palette::creamShade);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawFieldBackground(const Canvas& canvas, const assets::ImageSpec&) {
    drawSky(canvas.cr, canvas.width, canvas.height);
}

void drawMenuBackground(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    drawSky(cr, w, h);
    // A little tower on a slab each side of the title.
    drawSlab(cr, 8, 168, 62, 8);
    drawPieceAt(cr, "2", 39, 151, 0.6);
    drawPieceAt(cr, "4", 37, 124, 0.55);
    drawPieceAt(cr, "8", 40, 96, 0.45);
    // The towers stand at fixed places that mirror each other on a canvas 320 wide: this slab ends
    // at 312, 8 units from the edge like the left one. The logo and tagline follow w instead.
    drawSlab(cr, 250, 168, 62, 8);
    drawPieceAt(cr, "1", 281, 152, 0.62);
    drawPieceAt(cr, "3", 283, 124, 0.55);
    drawPieceAt(cr, "n4", 281, 102, 0.5);
    drawLogo(cr, w / 2, 62, 44);
    TextStyle tagline;
    tagline.size = 12;
    tagline.fill = palette::ink;
    tagline.outline = {1, 1, 1};
    tagline.outlineWidth = 2;
    drawText(cr, "STACK IT HIGH!", w / 2, 104, tagline);
}

void drawHelpBackground(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    drawSky(cr, w, h);
    TextStyle title;
    title.size = 22;
    title.fill = hex(0xe5402f);
    title.outline = {1, 1, 1};
    title.outlineWidth = 2.5;
    title.shadow = 1.5;
    // Centred, since the hint scenes show this page without a back button, and narrow
    // enough to keep clear of the back button (54 units wide at x 45) where there is one.
    title.maxWidth = 2 * (w / 2 - 80);
    // The width limit comes to w - 160, so at w = 320 the centred title may reach from 80 to 240.
    drawText(cr, "HOW TO PLAY", w / 2, 40, title);
    // The floor the demonstrations drop onto, and a plate that keeps the black text legible.
    drawSlab(cr, 40, 294, 240, 12);
    roundedRect(cr, 12, 310, w - 24, 74, 12);
    setColor(cr, palette::cream, 0.9);
    cairo_fill_preserve(cr);
    setColor(cr, palette::rim, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawPanel(const Canvas& canvas, const assets::ImageSpec& desc) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    // An exact match on the title decides the red look; any other text gets the green one.
    const bool failed = desc.text == "LEVEL FAILED";
    drawCard(cr, 0, 14, w, h - 14, 18);
    // A darker well in the middle where the scores are shown.
    roundedRect(cr, 16, 58, w - 32, h - 88, 12);
    setColor(cr, palette::creamShade, 0.55);
    cairo_fill(cr);
    // The title plaque over the top edge.
    const double plaqueW = w * 0.84, plaqueH = 40;
    // Drawn after the card, whose top edge is at y = 14, so the plaque overlaps it by 26 units.
    drawButtonFace(cr, (w - plaqueW) / 2, 0, plaqueW, plaqueH, 12, failed ? assets::Tone::red : assets::Tone::green);
    TextStyle style;
    style.size = 20;
    style.outline = failed ? hex(0x8f1d12) : hex(0x2b6e17);
    style.outlineWidth = 2;
    style.maxWidth = plaqueW - 24;
    style.shadow = 1;
    drawText(cr, desc.text, w / 2, plaqueH / 2 - 1.5, style);
    // A word of cheer where the panel has room above its scores.
    const struct {
        std::string_view title;
        std::string_view caption;
        double y;
    } captions[] = {{"LEVEL FAILED", "Don't give up, try again!", 84}, {"ALL LEVELS DONE!", "You stacked them all!", 80}};
    for (const auto& caption : captions) {
        // Titles are compared whole, so a panel with any other text gets no caption.
        if (caption.title != desc.text) continue;
        TextStyle cheer;
        cheer.size = 17;
        cheer.fill = failed ? hex(0xc0392b) : hex(0x3d8a1f);
        cheer.maxWidth = w - 60;
        drawText(cr, caption.caption, w / 2, caption.y, cheer);
    }
}

void drawBanner(const Canvas& canvas, const assets::ImageSpec& desc) {
    // The maker's other games, all our own inventions.
    struct Game {
        const char* title;
        const char* tagline;
        Rgb top, bottom;
        Emblem emblem;
    };
    static const Game games[] = {
        {"Pebblewick Hop", "Hop the pebbles across the pond!", hex(0x3fbf7f), hex(0x1d7d4f), Emblem::pebbles},
        {"Moonpetal Garden", "Grow a garden under the stars", hex(0xa366e0), hex(0x5a2c91), Emblem::moon},
        {"Dripple Drop", "Guide every drop to the bucket", hex(0xff9a3c), hex(0xc2570f), Emblem::drop},
        {"Leafrunner Rally", "Race the autumn wind downhill", hex(0xe85b4a), hex(0x99241a), Emblem::leaf},
        {"Lanternfen Lane", "Light the way through the marsh", hex(0xf2b705), hex(0xa86f00), Emblem::lantern},
        {"Gemtumble Mine", "Match the gems, dig deeper!", hex(0xe0559a), hex(0x8f1f58), Emblem::gem},
    };
    // The text is copied into a std::string because atoi needs a terminating null. Text that isn't
    // a number gives 0 and becomes the first game, and "9" becomes the sixth. The upper bound must
    // follow the length of `games`.
    const int index = std::clamp(std::atoi(std::string(desc.text).c_str()), 1, 6) - 1;
    const Game& game = games[index];
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    verticalGradient(cr, 0, h, game.top, game.bottom);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    // Each stripe is 12 wide and leans 30 to the right on its way up. Starting at -40 puts the
    // first one's top edge at -10 to 2, so the pattern has no gap at the left. The step of 26
    // keeps stripes apart, and one fill paints them all.
    for (double x = -40; x < w; x += 26) {
        const double stripe[] = {x, h, x + 12, h, x + 42, 0, x + 30, 0};
        polygonPath(cr, stripe, 4);
    }
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, w, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    // The game's icon.
    roundedRect(cr, 6, 5, 40, 40, 9);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
    roundedRect(cr, 8, 7, 36, 36, 7.5);
    verticalGradient(cr, 7, 43, lighter(game.top, 0.6), lighter(game.top, 0.2));
    cairo_fill(cr);
    // The centre (26, 25) is that of both icon squares, and a box of 30 leaves 3 units free on
    // each side of the inner one.
    drawEmblem(cr, game.emblem, 26, 25, 30);
    TextStyle title;
    title.size = 17;
    title.outline = darker(game.bottom, 0.3);
    title.outlineWidth = 1.8;
    title.maxWidth = 180;
    title.shadow = 1;
    drawTextLeft(cr, game.title, 54, 17, title);
    TextStyle tagline;
    tagline.size = 10;
    tagline.fill = lighter(game.top, 0.85);
    tagline.maxWidth = 186;
    drawTextLeft(cr, game.tagline, 55, 36, tagline);
    // The texts are limited to end by x = 241, so at w = 320 they stay 9 units clear of this
    // button, which starts at 250. Its label is centred on w - 39, the middle of the 62 units.
    drawButtonFace(cr, w - 70, 10, 62, 30, 13, assets::Tone::green);
    TextStyle free;
    free.size = 13;
    free.outline = hex(0x2b6e17);
    free.outlineWidth = 1.5;
    drawText(cr, "FREE", w - 39, 23.5, free);
}

}  // namespace brimble::art
