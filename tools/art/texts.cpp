// Artwork that carries words: the in-level instruction cards and the rating prompt.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

enum class Picture { none, field, turningBar, sweepingBlock, quickClock, bomb };

struct Instruction {
    std::string_view key;
    std::string_view title;
    std::vector<std::string_view> lines;
    Picture picture;
};

const std::vector<Instruction>& instructions() {
    static const std::vector<Instruction> all = {
        {"level1",
         "HOW TO PLAY",
         {"Drag the shape left or right,", "then let it go onto the base.", "Build up to the TOP red line",
          "and hold it there for 3, 2, 1!", "Shapes can't go below the", "BOTTOM red line. An untouched",
          "shape drops by itself in 5 s."},
         Picture::field},
        {"level3",
         "TURNING BAR!",
         {"A bar spins above the base.", "Stack beside it: shapes under", "its middle never count."},
         Picture::turningBar},
        {"level5",
         "MOVING BLOCK!",
         {"A block sweeps across the field.", "Once your stack reaches the", "bottom red line, tap the block",
          "to drop it onto your stack."},
         Picture::sweepingBlock},
        {"level11",
         "HURRY UP!",
         {"Shapes now drop by themselves", "after just 2 seconds. Tap the", "sweeping block to drop it too."},
         Picture::quickClock},
        {"level12",
         "WATCH OUT, BOMBS!",
         {"A bomb blows up 1 s after it", "lands. Drag it off the field", "before it breaks your stack!"},
         Picture::bomb},
    };
    return all;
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
            drawRedLineAt(cr, x + 3, y + h * 0.2, w - 6);
            drawRedLineAt(cr, x + 3, y + h * 0.45, w - 6);
            drawSlab(cr, x + w * 0.15, y + h - 16, w * 0.7, 7);
            drawPieceAt(cr, "6", cx - 6, y + h - 16 - 10, 0.5);
            drawPieceAt(cr, "2", cx - 2, y + h - 16 - 20 - 10, 0.5);
            drawPieceAt(cr, "5", cx + 4, y + h * 0.34, 0.5);
            drawHandAt(cr, cx + 4, y + h * 0.34 + 4, 0.45);
            break;
        }
        case Picture::turningBar:
            drawSlab(cr, x + 4, y + h - 12, w - 8, 7);
            cairo_save(cr);
            cairo_translate(cr, cx, cy - 4);
            cairo_rotate(cr, -0.5);
            drawSlab(cr, -w * 0.36, -3, w * 0.72, 6);
            cairo_restore(cr);
            cairo_arc(cr, cx, cy - 4, w * 0.44, -2.4, -1.2);
            setColor(cr, palette::rim);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            drawPieceAt(cr, "6", x + w * 0.16, y + h - 21, 0.45);
            break;
        case Picture::sweepingBlock:
            drawSlab(cr, x + 4, y + h - 12, w - 8, 7);
            drawPieceAt(cr, "5", cx, y + h - 12 - 12, 0.45);
            drawRedLineAt(cr, x, y + h * 0.5, w);
            drawPieceAt(cr, "2", cx, y + h * 0.28, 0.55);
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
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            setColor(cr, palette::rim);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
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
        case Picture::bomb:
            drawBombAt(cr, cx - 12, cy - 22, 0.55);
            break;
    }
}

void drawInstructionCard(cairo_t* cr, const Instruction& instruction, double w, double h) {
    drawCard(cr, 0, 0, w, h, 14);
    const bool tall = instruction.lines.size() > 4;
    const double pictureW = tall ? w * 0.3 : h * 0.62;
    const double pad = 10;
    TextStyle title;
    title.size = tall ? 22 : 17;
    title.fill = hex(0xe5402f);
    title.outline = {1, 1, 1};
    title.outlineWidth = 0;
    title.maxWidth = w - 2 * pad;
    const double titleY = tall ? 26 : 19;
    drawText(cr, instruction.title, w / 2, titleY, title);
    const double top = titleY + (tall ? 20 : 13);
    const double bottom = h - 12;
    const double textLeft = pad + pictureW + 8;
    const double textWidth = w - textLeft - pad;
    const double lineStep = (bottom - top) / instruction.lines.size();
    TextStyle body;
    body.size = std::min(tall ? 15.0 : 13.5, lineStep * 0.8);
    body.fill = palette::ink;
    body.maxWidth = textWidth;
    // One size for every line, the largest at which all of them fit.
    double size = body.size;
    for (std::string_view line : instruction.lines)
        size = std::min(size, body.size * textWidth / std::max(1.0, art::textWidth(cr, line, body.size)));
    body.size = size;
    body.maxWidth = 0;
    for (size_t i = 0; i < instruction.lines.size(); ++i)
        drawTextLeft(cr, instruction.lines[i], textLeft, top + lineStep * (i + 0.5), body);
    drawPicture(cr, instruction.picture, pad, top - 2, pictureW, bottom - top + 2);
}

}  // namespace

void drawInstruction(const Canvas& canvas, const assets::ImageSpec& spec) {
    for (const Instruction& instruction : instructions())
        if (instruction.key == spec.text) drawInstructionCard(canvas.cr, instruction, canvas.width, canvas.height);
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
    for (int i = 0; i < 5; ++i) drawStarShape(cr, w / 2 + (i - 2) * 44, 86, 19, true);
    const std::string_view lines[] = {"If you like building towers", "with us, please take a moment",
                                      "to rate the game.", "It helps us a lot. Thank you!"};
    TextStyle body;
    body.size = 17;
    body.fill = palette::ink;
    body.maxWidth = w - 40;
    for (int i = 0; i < 4; ++i) drawText(cr, lines[i], w / 2, 136 + i * 27, body);
    TextStyle question;
    question.size = 19;
    question.fill = hex(0xe5402f);
    drawText(cr, "Rate it now?", w / 2, h - 26, question);
}

}  // namespace brimble::art
