// Artwork that carries words: the in-level instruction cards and the rating prompt.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

// Draws cards whose text has to fit a box of varying size. drawInstruction finds the table entry
// whose key equals the image's text, and drawInstructionCard splits the card between a title, a
// picture from drawPicture and bullets from drawBullets. Both drawBullets and drawRatingTitle fit
// text by trial: they wrap it with `wrap` at a size, add up the height and step the size down
// until it fits. Measuring comes before drawing, so nothing is painted at a rejected size.
enum class Picture { none, field, turningBar, sweepingBlock, quickClock, bomb };

// The views don't own their characters. The entries are built from string literals, which live as
// long as the program; text from a temporary string would dangle.
struct Instruction {
    std::string_view key;
    std::string_view title;
    std::vector<std::string_view> points;  // one bullet each, wrapped to the card
    Picture picture;
};

// Built on the first call and shared from then on, so the returned reference stays valid for later
// callers.
const std::vector<Instruction>& instructions() {
    static const std::vector<Instruction> all = {
        {"level1",
         "HOW TO PLAY",
         {"Drag a shape, then let it drop onto the base.",
          "Stack up to the TOP red line and hold it there through 3, 2, 1!",
          "Shapes can't be dragged below the BOTTOM red line.",
          "An untouched shape drops by itself after 5 seconds."},
         Picture::field},
        {"level3",
         "TURNING BAR!",
         {"A bar spins above the base.", "Stack beside it: shapes under its middle never count."},
         Picture::turningBar},
        {"level5",
         "MOVING BLOCK!",
         {"A block sweeps across the field.",
          "When your stack reaches the bottom red line, click the block to drop it onto the stack."},
         Picture::sweepingBlock},
        {"level11",
         "HURRY UP!",
         {"Shapes now drop by themselves after just 2 seconds.",
          "Click the sweeping block once your stack reaches the bottom red line."},
         Picture::quickClock},
        {"level12",
         "WATCH OUT, BOMBS!",
         {"A bomb blows up 1 second after it lands.", "Drag it off the field before it wrecks your stack!"},
         Picture::bomb},
    };
    return all;
}

// Greedy word wrap of `text` at `size` into lines no wider than `width`.
std::vector<std::string> wrap(cairo_t* cr, std::string_view text, double size, double width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        // The last word has no space after it, so its end is the end of the text. `at` then moves
        // past the size and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        const std::string word(text.substr(at, end - at));
        const std::string candidate = line.empty() ? word : line + " " + word;
        // An empty line takes its word unmeasured, so a word wider than `width` gets a line of its
        // own and sticks out instead of being split. If "aa bb" fits and "aa bb cc" doesn't, "aa
        // bb" is stored and "cc" starts the next line.
        if (!line.empty() && textWidth(cr, candidate, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        at = end + 1;
    }
    // Stores the line still being filled; empty text yields no lines at all.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The bullets set in the box (x, y, w, h) at the largest size up to `maxSize` that fits.
void drawBullets(cairo_t* cr, const std::vector<std::string_view>& points, double x, double y, double w, double h,
                 double maxSize) {
    constexpr double leading = 1.22, gap = 0.45;  // line height and space between bullets, in sizes
    const double indent = 0.9;
    for (double size = maxSize; size >= 6; size -= 0.25) {
        std::vector<std::vector<std::string>> wrapped;
        double height = 0;
        for (std::string_view point : points) {
            // Wrapped again for each size, since smaller letters change the breaks. The indent is
            // taken off the width because it grows with the size too.
            wrapped.push_back(wrap(cr, point, size, w - size * indent));
            height += wrapped.back().size() * size * leading;
        }
        height += (points.size() - 1) * size * gap;
        // At 6.25 the text is drawn whether it fits or not, so a card never loses its bullets;
        // text that is too tall then spills evenly over the top and bottom of the box.
        if (height > h && size > 6.25) continue;
        // lineY is the middle of a row, and the block is centred in the box. At size 10, two
        // bullets with three lines in all need 3 * 12.2 + 4.5 = 41.1, so in a box 50 high the
        // first row is at y + 10.55.
        double lineY = y + (h - height) / 2 + size * leading / 2;
        TextStyle body;
        body.size = size;
        body.fill = palette::ink;
        for (const auto& lines : wrapped) {
            cairo_arc(cr, x + size * 0.3, lineY, size * 0.17, 0, 2 * M_PI);
            setColor(cr, palette::rim);
            cairo_fill(cr);
            for (const std::string& line : lines) {
                drawTextLeft(cr, line, x + size * indent, lineY, body);
                lineY += size * leading;
            }
            lineY += size * gap;
        }
        // Ends the search; without it the text would be drawn again at each smaller size.
        return;
    }
}

void drawRedLineAt(cairo_t* cr, double x, double y, double w) {
    cairo_rectangle(cr, x, y - 1, w, 2);
    setColor(cr, palette::lineRed);
    cairo_fill(cr);
}

// A small picture of the rule, in the box (x, y, w, h).
void drawPicture(cairo_t* cr, Picture picture, double x, double y, double w, double h) {
    const double cx = x + w / 2, cy = y + h / 2;
    switch (picture) {
        case Picture::none: break;
        case Picture::field: {
            roundedRect(cr, x, y, w, h, 8);
            verticalGradient(cr, y, y + h, palette::skyTop, palette::skyBottom);
            cairo_fill(cr);
            const double topLine = y + h * 0.2, bottomLine = y + h * 0.56;
            drawRedLineAt(cr, x + 3, topLine, w - 6);
            drawRedLineAt(cr, x + 3, bottomLine, w - 6);
            TextStyle tag;
            tag.size = 8;
            tag.fill = palette::lineRed;
            tag.outline = {1, 1, 1};
            tag.outlineWidth = 2;
            drawTextLeft(cr, "TOP", x + 6, topLine - 7, tag);
            drawTextLeft(cr, "BOTTOM", x + 6, bottomLine - 7, tag);
            const double slabY = y + h - 11;
            drawSlab(cr, cx - w * 0.2, slabY, w * 0.4, 7);
            // The scale follows the box up to a limit: h = 100 gives 0.5, and from h = 110 on it
            // stays at 0.55.
            const double s = std::min(0.55, h / 200);
            // Each piece is centred at the slab's top minus the scaled heights of those below it
            // and half its own, with 38, 39, 31 and 50 as the heights. At h = 100 they add up to
            // 79 above a slab at y + 89, so the stack ends at y + 10, above the line at y + 20. A
            // piece swapped here needs its height changed in all later terms.
            drawPieceAt(cr, "6", cx - 4, slabY - 38 * s / 2, s);
            drawPieceAt(cr, "2", cx + 2, slabY - 38 * s - 39 * s / 2, s);
            drawPieceAt(cr, "n4", cx - 2, slabY - 38 * s - 39 * s - 31 * s / 2, s);
            drawPieceAt(cr, "3", cx + 1, slabY - 38 * s - 39 * s - 31 * s - 50 * s / 2, s);  // past the TOP line
            // Puts the held piece's lower edge 2 units above the bottom line, in keeping with the
            // rule that shapes can't be dragged below it. The hand comes last so that it lies over
            // the piece.
            const double heldX = x + w * 0.76, heldY = bottomLine - 38 * s / 2 - 2;
            drawPieceAt(cr, "7", heldX, heldY, s);
            drawHandAt(cr, heldX - 3, heldY + 2, s * 0.8);
            break;
        }
        case Picture::turningBar: {
            // The bar turns above the middle of the base; a small stack stands clear of it
            // at the left end, where shapes count.
            const double slabY = y + h - 12;
            drawSlab(cr, x + 4, slabY, w - 8, 7);
            const double pivotY = y + h * 0.36, half = w * 0.26;
            // The bar is drawn around the origin so that it turns about its middle, which the
            // translation puts on the pivot. The restore lets the dot and arrow use plain
            // coordinates again.
            cairo_save(cr);
            cairo_translate(cr, cx, pivotY);
            cairo_rotate(cr, 0.45);
            drawSlab(cr, -half, -3.5, 2 * half, 7);
            cairo_restore(cr);
            cairo_arc(cr, cx, pivotY, 2.5, 0, 2 * M_PI);
            setColor(cr, palette::ink);
            cairo_fill(cr);
            // A turning arrow round the pivot.
            cairo_arc(cr, cx, pivotY, half + 5, -1.25, -0.6);
            setColor(cr, palette::rim);
            cairo_set_line_width(cr, 2.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            // Slightly past the arc's end at -0.6, so the head sits on the tip of the stroke. It
            // is filled with the rim colour still set for the arc.
            const double tipAngle = -0.55;
            const double tx = cx + (half + 5) * std::cos(tipAngle), ty = pivotY + (half + 5) * std::sin(tipAngle);
            const double head[] = {tx - 4, ty - 3, tx + 3, ty + 1, tx - 3, ty + 5};
            polygonPath(cr, head, 3);
            cairo_fill(cr);
            const double scale = 0.36, pieceH = 38 * scale, stackX = x + w * 0.24;
            drawPieceAt(cr, "6", stackX, slabY - pieceH / 2, scale);
            drawPieceAt(cr, "7", stackX + 1, slabY - pieceH * 1.5, scale);
            break;
        }
        case Picture::sweepingBlock:
            drawSlab(cr, x + 4, y + h - 12, w - 8, 7);
            drawPieceAt(cr, "5", cx, y + h - 12 - 12, 0.45);
            drawRedLineAt(cr, x, y + h * 0.5, w);
            drawPieceAt(cr, "2", cx, y + h * 0.28, 0.55);
            // One arrow each way, mirrored by the sign. At w = 100 the right one runs from cx + 30
            // to cx + 48, just inside the box.
            for (int side = -1; side <= 1; side += 2) {
                const double tip = cx + side * w * 0.48, tail = cx + side * w * 0.3;
                const double arrow[] = {tail, y + h * 0.28 - 4, tip, y + h * 0.28, tail, y + h * 0.28 + 4};
                polygonPath(cr, arrow, 3);
                setColor(cr, palette::rim);
                cairo_fill(cr);
            }
            break;
        case Picture::quickClock: {
            const double r = std::min(w, h) * 0.38;
            drawDial(cr, cx, cy, r);
            // Starting at the centre makes the arc a wedge. It begins at twelve o'clock and goes
            // clockwise by a fifth of a turn, 72 degrees.
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r * 0.7, -M_PI / 2, -M_PI / 2 + 2 * M_PI / 5);
            cairo_close_path(cr);
            setColor(cr, hex(0xff8a78));
            cairo_fill(cr);
            TextStyle two;
            two.size = r * 0.8;
            two.fill = palette::ink;
            drawText(cr, "2s", cx, cy + r * 0.25, two);
            break;
        }
        case Picture::bomb: {
            // Fits a bomb of 45 x 75 units into the box with a 15 percent margin. In a box of 90 x
            // 75 the height decides: min(2, 1) * 0.85 = 0.85. Half the scaled size is then taken
            // off the centre to get the corner.
            const double s = std::min(w / 45, h / 75) * 0.85;
            drawBombAt(cr, cx - 22.5 * s, cy - 37.5 * s, s);
            break;
        }
    }
}

void drawInstructionCard(cairo_t* cr, const Instruction& instruction, double w, double h) {
    drawCard(cr, 0, 0, w, h, 14);
    const double pad = 10;
    // Cards higher than 200 stack the picture over the bullets, lower ones set them side by side.
    // The title's size and place depend on this as well, and `top` follows from both.
    const bool tall = h > 200;
    TextStyle title;
    title.size = tall ? 24 : 17;
    title.fill = hex(0xe5402f);
    title.maxWidth = w - 2 * pad;
    const double titleY = tall ? 28 : 19;
    drawText(cr, instruction.title, w / 2, titleY, title);
    const double top = titleY + title.size * 0.75;
    const double bottom = h - 12;
    if (tall) {
        // The picture across the card, the bullets under it.
        const double pictureH = (bottom - top) * 0.36;
        drawPicture(cr, instruction.picture, pad + 4, top, w - 2 * pad - 8, pictureH);
        // The bullets get what the picture leaves: for h = 300 the picture takes 87.12 of the 242
        // units, and the bullets run from 137.12 to 288, which is `bottom`.
        drawBullets(cr, instruction.points, pad + 6, top + pictureH + 4, w - 2 * pad - 12, bottom - top - pictureH - 4, 14);
    } else {
        // The picture takes up to 30 percent of the width, but on a low card not much more than
        // its own height. What it gives up goes to the bullets, which end 10 units from the right
        // edge either way.
        const double pictureW = std::min(w * 0.3, bottom - top + 6);
        drawPicture(cr, instruction.picture, pad, top, pictureW, bottom - top);
        drawBullets(cr, instruction.points, pad + pictureW + 8, top, w - pictureW - 2 * pad - 8, bottom - top, 14);
    }
}

}  // namespace

// Text that matches no key leaves the canvas untouched. The loop doesn't stop at a match, so keys
// must be unique or cards would be drawn over each other.
void drawInstruction(const Canvas& canvas, const assets::ImageSpec& desc) {
    for (const Instruction& instruction : instructions())
        if (instruction.key == desc.text) drawInstructionCard(canvas.cr, instruction, canvas.width, canvas.height);
}

void drawRatingTitle(const Canvas& canvas, const assets::ImageSpec&) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    drawCard(cr, 0, 20, w, h - 20, 18);
    drawButtonFace(cr, w * 0.1, 0, w * 0.8, 44, 14, assets::Tone::orange);
    TextStyle heading;
    heading.size = 22;
    heading.outline = hex(0xa3530a);
    heading.outlineWidth = 2;
    heading.shadow = 1;
    heading.maxWidth = w * 0.72;
    drawText(cr, "ENJOYING BRIMBLE?", w / 2, 20, heading);
    // i - 2 spreads the five stars evenly about the middle, from -88 to 88. At a radius of 19 they
    // are 6 units apart.
    for (int i = 0; i < 5; ++i) drawStarShape(cr, w / 2 + (i - 2) * 44, 86, 19, true);
    // One paragraph, centred, at the largest size that fits between the stars and the question.
    const std::string_view message =
        "If you like building towers with us, please take a moment to rate the game. It helps us a lot. Thank you!";
    const double boxTop = 112, boxBottom = h - 48, boxWidth = w - 44;
    for (double size = 18; size >= 8; size -= 0.25) {
        const std::vector<std::string> lines = wrap(cr, message, size, boxWidth);
        const double lineHeight = size * 1.35;
        // As with the bullets, 8.25 is the last size tried and is accepted even if too tall. For h
        // = 240 the box is 80 high: at size 12, five lines need 81 and are rejected, while four
        // need 64.8 and start at 127.7.
        if (lines.size() * lineHeight > boxBottom - boxTop && size > 8.25) continue;
        TextStyle body;
        body.size = size;
        body.fill = palette::ink;
        double lineY = boxTop + (boxBottom - boxTop - lines.size() * lineHeight) / 2 + lineHeight / 2;
        for (const std::string& line : lines) {
            drawText(cr, line, w / 2, lineY, body);
            lineY += lineHeight;
        }
        // Leaves just the size search, as the question below still has to be drawn.
        break;
    }
    TextStyle question;
    question.size = 19;
    question.fill = hex(0xe5402f);
    drawText(cr, "Rate it now?", w / 2, h - 26, question);
}

}  // namespace brimble::art
