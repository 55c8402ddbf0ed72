#pragma once
// One drawing function per recipe of the asset catalogue. Each draws the whole image into
// the canvas, in display units.
#include "../catalogue/asset_catalogue.h"
#include "paint.h"
#include "palette.h"

namespace brimble::art {

void drawImage(const Canvas& canvas, const assets::ImageSpec& desc);

// controls.cpp
void drawButton(const Canvas& canvas, const assets::ImageSpec& desc);
void drawIconButton(const Canvas& canvas, const assets::ImageSpec& desc);
void drawToggle(const Canvas& canvas, const assets::ImageSpec& desc);
void drawLabel(const Canvas& canvas, const assets::ImageSpec& desc);
void drawHeading(const Canvas& canvas, const assets::ImageSpec& desc);
// Shared with other recipes: the face of a button of `tone` filling (x, y, w, h).
void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, double radius, assets::Tone tone);
// The same face in any three shades (the top of the face, its bottom, its rim).
void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, double radius,
                    const palette::ToneColors& colors);

// editor.cpp: the level editor's control faces, its field preview's frame and line handles.
void drawEditorButton(const Canvas& canvas, const assets::ImageSpec& desc);
void drawShapeToggle(const Canvas& canvas, const assets::ImageSpec& desc);
void drawFieldFrame(const Canvas& canvas, const assets::ImageSpec& desc);
void drawLineHandle(const Canvas& canvas, const assets::ImageSpec& desc);

// pieces.cpp
// A shape of the catalogue from its physics outline, or a help page's demonstration box.
void drawPiece(const Canvas& canvas, const assets::ImageSpec& desc);
// A piece picture at any place and size, for illustrations (instructions, menu, banners).
void drawPieceAt(cairo_t* cr, std::string_view key, double cx, double cy, double scale, double angle = 0);

// hud.cpp
void drawTile(const Canvas& canvas, const assets::ImageSpec& desc);
void drawLockedTile(const Canvas& canvas, const assets::ImageSpec& desc);
void drawStar(const Canvas& canvas, const assets::ImageSpec& desc);
void drawDigit(const Canvas& canvas, const assets::ImageSpec& desc);
void drawBaseSlab(const Canvas& canvas, const assets::ImageSpec& desc);
void drawRedLine(const Canvas& canvas, const assets::ImageSpec& desc);
void drawHudPill(const Canvas& canvas, const assets::ImageSpec& desc);
void drawHudClock(const Canvas& canvas, const assets::ImageSpec& desc);
void drawNextBox(const Canvas& canvas, const assets::ImageSpec& desc);
void drawFocusCorner(const Canvas& canvas, const assets::ImageSpec& desc);
// Shared pictograms.
void drawStarShape(cairo_t* cr, double cx, double cy, double radius, bool gold);
void drawPadlock(cairo_t* cr, double cx, double cy, double size);
void drawSlab(cairo_t* cr, double x, double y, double w, double h);
// A white clock face of radius r in the game's rim, without hands.
void drawDial(cairo_t* cr, double cx, double cy, double r);

// figures.cpp
void drawHand(const Canvas& canvas, const assets::ImageSpec& desc);
void drawBomb(const Canvas& canvas, const assets::ImageSpec& desc);
void drawExplosion(const Canvas& canvas, const assets::ImageSpec& desc);
void drawHandAt(cairo_t* cr, double x, double y, double scale);
void drawBombAt(cairo_t* cr, double x, double y, double scale);

// scenery.cpp
void drawFieldBackground(const Canvas& canvas, const assets::ImageSpec& desc);
void drawMenuBackground(const Canvas& canvas, const assets::ImageSpec& desc);
void drawHelpBackground(const Canvas& canvas, const assets::ImageSpec& desc);
void drawPanel(const Canvas& canvas, const assets::ImageSpec& desc);
void drawBanner(const Canvas& canvas, const assets::ImageSpec& desc);
// A cream card with the game's rim, used by panels and instruction cards.
void drawCard(cairo_t* cr, double x, double y, double w, double h, double radius);
// The warm sky, hills and ground behind every screen, filling w x h.
void drawSky(cairo_t* cr, double w, double h);

// endless_sky.cpp
// A screen of sky above the field: warm at the bottom of the first, darkening screen by
// screen towards space, whose stars the last one repeats.
void drawSkyTile(const Canvas& canvas, const assets::ImageSpec& desc);
void drawHeightMark(const Canvas& canvas, const assets::ImageSpec& desc);

// desktop.cpp
// What a wide or tall window shows beside the content: the sky, blurred and darkened.
void drawWindowMargin(const Canvas& canvas, const assets::ImageSpec& desc);
// The game's icon for the window and the desktop's menus.
void drawAppIcon(const Canvas& canvas, const assets::ImageSpec& desc);

// texts.cpp
void drawInstruction(const Canvas& canvas, const assets::ImageSpec& desc);
void drawRatingTitle(const Canvas& canvas, const assets::ImageSpec& desc);

}  // namespace brimble::art
