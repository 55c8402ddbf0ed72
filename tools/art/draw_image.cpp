/*
 * Picks the draw function for an image's recipe and runs it on the canvas. The functions share one
 * signature, so the switch only chooses a pointer and a single call at the end does the drawing.
 * Canvas and description pass through unchanged, and each function takes from the description what
 * it needs, such as its text or tone.
 */
#include "recipes.h"

namespace brimble::art {

void drawImage(const Canvas& canvas, const assets::ImageSpec& desc) {
    using assets::Recipe;
    using Draw = void (*)(const Canvas&, const assets::ImageSpec&);
    // Stays null if the recipe matches no case, and the canvas is then left as it was.
    Draw draw = nullptr;
    // There is no default label, so a compiler that checks switches over enums can warn about a
    // recipe without a case.
    switch (desc.recipe) {
        case Recipe::piece:
        // Both recipes share one function, which still receives the recipe in `desc`.
        case Recipe::helpPiece: draw = drawPiece; break;
        case Recipe::button: draw = drawButton; break;
        case Recipe::iconButton: draw = drawIconButton; break;
        case Recipe::toggle: draw = drawToggle; break;
        case Recipe::label: draw = drawLabel; break;
        case Recipe::heading: draw = drawHeading; break;
        case Recipe::fieldBackground: draw = drawFieldBackground; break;
        case Recipe::menuBackground: draw = drawMenuBackground; break;
        case Recipe::helpBackground: draw = drawHelpBackground; break;
        case Recipe::panel: draw = drawPanel; break;
        case Recipe::tile: draw = drawTile; break;
        case Recipe::lockedTile: draw = drawLockedTile; break;
        case Recipe::star: draw = drawStar; break;
        case Recipe::digit: draw = drawDigit; break;
        case Recipe::baseSlab: draw = drawBaseSlab; break;
        case Recipe::redLine: draw = drawRedLine; break;
        case Recipe::hudPill: draw = drawHudPill; break;
        case Recipe::hudClock: draw = drawHudClock; break;
        case Recipe::nextBox: draw = drawNextBox; break;
        case Recipe::hand: draw = drawHand; break;
        case Recipe::bomb: draw = drawBomb; break;
        case Recipe::explosion: draw = drawExplosion; break;
        case Recipe::instruction: draw = drawInstruction; break;
        case Recipe::ratingTitle: draw = drawRatingTitle; break;
        case Recipe::banner: draw = drawBanner; break;
        case Recipe::windowMargin: draw = drawWindowMargin; break;
        case Recipe::appIcon: draw = drawAppIcon; break;
        case Recipe::focusCorner: draw = drawFocusCorner; break;
        case Recipe::skyTile: draw = drawSkyTile; break;
        case Recipe::heightMark: draw = drawHeightMark; break;
        case Recipe::editorButton: draw = drawEditorButton; break;
        case Recipe::shapeToggle: draw = drawShapeToggle; break;
        case Recipe::fieldFrame: draw = drawFieldFrame; break;
        case Recipe::lineHandle: draw = drawLineHandle; break;
    }
    if (draw) draw(canvas, desc);
}

}  // namespace brimble::art
