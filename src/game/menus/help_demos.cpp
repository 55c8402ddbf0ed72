#include "game/menus/help_demos.h"

#include <string>

namespace game::help {

namespace {

// Where every demonstration starts: the waiting piece at the top middle of the page, the
// hand just below and to the right of it.
constexpr float kStartX = 160, kStartY = 120;
constexpr float kHandX = 180, kHandY = 170;

engine::ImagePtr addHidden(engine::ImagePtr image) {
    image->isVisible = false;
    return image;
}

}  // namespace

engine::ImagePtr addHand(GameContext& ctx, engine::Group& page, float x, float y) {
    return ctx.engine.newImage(page, "hand.png", 62, 82, x, y);
}

Actors addDragAndStackActors(GameContext& ctx, engine::Group& page) {
    auto& engine = ctx.engine;
    Actors actors;
    cast(actors, "firstPiece", engine.newImage(page, "1st.png", 47, 42, kStartX, kStartY));
    cast(actors, "secondPiece", addHidden(engine.newImage(page, "3rd.png", 34, 30, kStartX, kStartY)));
    cast(actors, "hand", addHand(ctx, page, kHandX, kHandY));
    return actors;
}

Actors addAutoDropActors(GameContext& ctx, engine::Group& page) {
    auto& engine = ctx.engine;
    Actors actors;
    cast(actors, "piece", engine.newImage(page, "2n.png", 47, 42, kStartX, kStartY));
    // Shown from the first count on; each count puts its own digit in.
    cast(actors, "countDigit", addHidden(engine.newImage(page, "count5.png", 58, 94, kStartX, 240)));
    return actors;
}

Actors addBlueRemovalActors(GameContext& ctx, engine::Group& page) {
    auto& engine = ctx.engine;
    Actors actors;
    cast(actors, "firstSquare", engine.newImage(page, "1.png", 56, 49, kStartX, kStartY));
    cast(actors, "secondSquare", addHidden(engine.newImage(page, "1.png", 56, 49, kStartX, kStartY)));
    cast(actors, "hand", addHand(ctx, page, kHandX, kHandY));
    return actors;
}

// Times are from the start of the cycle. Each comment gives the moment a step waits for;
// the time is that moment plus the wait.
Timeline dragAndStackTimeline() {
    return {kDragAndStackCycleMs,
            {
                // Everything back at the start.
                place(500, "firstPiece", kStartX, kStartY),
                place(500, "secondPiece", kStartX, kStartY),
                hide(500, "secondPiece"),
                place(500, "hand", kHandX, kHandY),
                show(500, "hand"),
                // 1000 ms later the hand drags the first piece down; both arrive at 3000.
                moveTo(1500, "firstPiece", 140, 220, 1500),
                moveTo(1500, "hand", 160, 270, 1500),
                // 50 ms after the hand arrived the second piece waits at the top.
                show(3050, "secondPiece"),
                toFront(3050, "hand"),
                // 1000 ms after arriving the first piece falls to the floor.
                moveY(4000, "firstPiece", 273, 1000),
                // The hand goes back up onto the second piece, 1000 ms after it appeared.
                moveTo(4050, "hand", 180, 165, 1000),
                // 3000 ms after it appeared the second piece is dragged over the first (arrives 7550).
                moveTo(6050, "secondPiece", 140, 224, 1500),
                moveTo(6050, "hand", 160, 268, 1500),
                // 1000 ms after arriving it is let go and drops onto the first (lands at 9050).
                hide(8550, "hand"),
                moveY(8550, "secondPiece", 243, 500),
            }};
}

Timeline autoDropTimeline() {
    Timeline timeline{kAutoDropCycleMs,
                      {
                          // A restart in the middle of a count begins without the old digit.
                          hide(0, "countDigit"),
                          place(500, "piece", kStartX, kStartY),
                      }};
    // From 500 ms a count fires every 1000 ms, six times: 5, 4, 3, 2, 1, then the drop.
    for (int count = 5; count >= 1; --count) {
        double at = 500 + 1000.0 * (6 - count);
        timeline.steps.push_back(setImage(at, "countDigit", "count" + std::to_string(count) + ".png"));
        timeline.steps.push_back(show(at, "countDigit"));
    }
    timeline.steps.push_back(hide(6500, "countDigit"));
    timeline.steps.push_back(moveY(6500, "piece", 271, 1500));  // lands at 8000
    return timeline;
}

Timeline blueRemovalTimeline() {
    return {kBlueRemovalCycleMs,
            {
                // From the second cycle on the squares stacked by the last cycle go, with the sound.
                laterCycles(playEffect(500, &SoundHandles::shapeRemoveSound)),
                laterCycles(hide(500, "firstSquare")),
                laterCycles(hide(500, "secondSquare")),
                // Everything back at the start.
                place(1000, "firstSquare", kStartX, kStartY),
                show(1000, "firstSquare"),
                place(1000, "secondSquare", kStartX, kStartY),
                hide(1000, "secondSquare"),
                place(1000, "hand", kHandX, kHandY),
                show(1000, "hand"),
                // 1000 ms later the hand drags the first square down; both arrive at 3500.
                moveTo(2000, "firstSquare", 140, 215, 1500),
                moveTo(2000, "hand", 160, 270, 1500),
                // 50 ms after the hand arrived the second square waits at the top.
                show(3550, "secondSquare"),
                toFront(3550, "hand"),
                // 1000 ms after arriving the first square falls to the floor.
                moveY(4500, "firstSquare", 270, 1000),
                // The hand goes back up onto the second square, 1000 ms after it appeared.
                moveTo(4550, "hand", 180, 165, 1000),
                // 3000 ms after it appeared the second square is dragged to where the first stood
                // (arrives 8050).
                moveTo(6550, "secondSquare", 140, 215, 1500),
                moveTo(6550, "hand", 160, 260, 1500),
                // 1000 ms after arriving it is let go and drops onto the first (lands at 9550).
                hide(9050, "hand"),
                moveY(9050, "secondSquare", 225, 500),
            }};
}

}  // namespace game::help
