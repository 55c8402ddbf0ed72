#include "game/demos/demonstrations.h"

#include <string>

namespace game::demos {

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

namespace {

struct ActorImage {
    const char* name;
    const char* file;
    engine::Vec2 size;
};

// Two pieces at the start point, the second hidden until its turn, and the hand.
Actors addTwoPiecesAndHand(GameContext& ctx, engine::Group& page, const ActorImage& first, const ActorImage& second) {
    auto& engine = ctx.engine;
    Actors actors;
    cast(actors, first.name, engine.newImage(page, first.file, first.size.x, first.size.y, kStartX, kStartY));
    cast(actors, second.name,
         addHidden(engine.newImage(page, second.file, second.size.x, second.size.y, kStartX, kStartY)));
    cast(actors, "hand", addHand(ctx, page, kHandX, kHandY));
    return actors;
}

}  // namespace

Actors addDragAndStackActors(GameContext& ctx, engine::Group& page) {
    return addTwoPiecesAndHand(ctx, page, {"firstPiece", "1st.png", {47, 42}}, {"secondPiece", "3rd.png", {34, 30}});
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
    return addTwoPiecesAndHand(ctx, page, {"firstSquare", "1.png", {56, 49}}, {"secondSquare", "1.png", {56, 49}});
}

namespace {

// Both stacking demonstrations play the same gestures, the blue one 500 ms later in its
// cycle so that the removal of the last cycle's pair comes first: the hand drags the first
// piece down and lets it fall to the floor, goes back up for the second, drags it over the
// first and lets it drop onto it. Only the places differ.
struct StackingPlaces {
    engine::Vec2 firstDraggedTo;
    float floorY;  // where the first piece comes to rest
    engine::Vec2 secondDraggedTo;
    engine::Vec2 handWithSecond;  // where the hand lets the second piece go
    float onFirstY;  // where the second piece comes to rest on the first
};

struct StackingActors {
    std::string first, second;
};

// The steps of one stacking cycle from `startMs`, which is when everything is put back at
// the start; the second piece lands 8550 ms later, when the next cycle starts. Each
// comment gives the moment a step waits for; the time is that moment plus the wait.
std::vector<Step> stackingSteps(double startMs, const StackingActors& actors, const StackingPlaces& places) {
    const double t = startMs;
    return {
        // Everything back at the start.
        place(t, actors.first, kStartX, kStartY),
        show(t, actors.first),
        place(t, actors.second, kStartX, kStartY),
        hide(t, actors.second),
        place(t, "hand", kHandX, kHandY),
        show(t, "hand"),
        // 1000 ms later the hand drags the first piece down; both arrive 2500 ms after the start.
        moveTo(t + 1000, actors.first, places.firstDraggedTo.x, places.firstDraggedTo.y, 1500),
        moveTo(t + 1000, "hand", 160, 270, 1500),
        // 50 ms after the hand arrived the second piece waits at the top.
        show(t + 2550, actors.second),
        toFront(t + 2550, "hand"),
        // 1000 ms after arriving the first piece falls to the floor.
        moveY(t + 3500, actors.first, places.floorY, 1000),
        // The hand goes back up onto the second piece, 1000 ms after it appeared.
        moveTo(t + 3550, "hand", 180, 165, 1000),
        // 3000 ms after it appeared the second piece is dragged over the first (arrives at t + 7050).
        moveTo(t + 5550, actors.second, places.secondDraggedTo.x, places.secondDraggedTo.y, 1500),
        moveTo(t + 5550, "hand", places.handWithSecond.x, places.handWithSecond.y, 1500),
        // 1000 ms after arriving it is let go and drops onto the first (lands at t + 8550).
        hide(t + 8050, "hand"),
        moveY(t + 8050, actors.second, places.onFirstY, 500),
    };
}

constexpr double kStackingMs = 8550;  // from the start of a stacking cycle to the landing

}  // namespace

Timeline dragAndStackTimeline() {
    static_assert(kDragAndStackCycleMs == 500 + kStackingMs);
    return {kDragAndStackCycleMs, stackingSteps(500, {"firstPiece", "secondPiece"},
                                                {{140, 220}, 273, {140, 224}, {160, 268}, 243})};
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
    static_assert(kBlueRemovalCycleMs == 1000 + kStackingMs);
    Timeline timeline{kBlueRemovalCycleMs,
                      {
                          // From the second cycle on the pair stacked by the last cycle goes, with the sound.
                          laterCycles(playEffect(500, &SoundHandles::shapeRemoveSound)),
                          laterCycles(hide(500, "firstSquare")),
                          laterCycles(hide(500, "secondSquare")),
                      }};
    // The second square is dragged to where the first stood before it fell.
    std::vector<Step> stacking = stackingSteps(1000, {"firstSquare", "secondSquare"},
                                               {{140, 215}, 270, {140, 215}, {160, 260}, 225});
    timeline.steps.insert(timeline.steps.end(), stacking.begin(), stacking.end());
    return timeline;
}

}  // namespace game::demos
