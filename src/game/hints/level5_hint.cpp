// "level5Hint": a block sweeps to and fro above a small stack until the hand comes up
// from below the screen and taps it, and it falls onto the stack.
#include "engine/core/engine.h"
#include "game/hints/hint_scene.h"
#include "game/demos/demonstrations.h"
#include "game/kit/navigation.h"

namespace game {

namespace {

constexpr float kSweepLeft = kCentreX - 80, kSweepRight = kCentreX + 80, kSweepY = kCentreY - 80;
constexpr float kHandBelowY = 480 + 80;
constexpr float kSweepStep = 4;
constexpr double kSweepTickMs = 10;
constexpr int kSweepTicks = 180;
constexpr double kDemoDelayMs = 10;
constexpr double kHandRiseMs = 2222;
constexpr double kCycleMs = kHandRiseMs + 10 + 800;  // the tap, then the fall onto the stack

class Level5Hint : public HintScene {
public:
    explicit Level5Hint(GameContext& ctx) : HintScene(ctx, levelSceneName(5)) {}

private:
    engine::ImagePtr block_;
    engine::TimerId sweep_ = engine::kNoTimer;
    float sweepStep_ = kSweepStep;

    void build(engine::Group& page) override {
        demos::addBackground(ctx_, page);
        demos::addTextLines(ctx_, page,
                           {"Watch out for moving Objects. ", "Start stacking & once your stack ",
                            "gets to the bottom red line, simply ", "click on moving object to have it fall."},
                           kCentreY + 80);
        demos::Actors actors = addSmallStack(ctx_, page);
        block_ = ctx_.engine.newImage(page, "2.png", 57, 39, kSweepLeft, kSweepY);
        demos::cast(actors, "block", block_);
        demos::cast(actors, "hand", demos::addHand(ctx_, page, kCentreX, kHandBelowY));
        setMovingImage(block_);
        addDemo(timeline(), std::move(actors)).start(kDemoDelayMs);
        addLevelButton(page, kTapToContinueButton);
    }

    demos::Timeline timeline() {
        using namespace demos;
        return {kCycleMs,
                {
                    // The hand comes up from below the screen to the block's turning point.
                    place(0, "hand", kCentreX, kHandBelowY),
                    show(0, "hand"),
                    toFront(0, "hand"),
                    moveTo(0, "hand", kCentreX + 20, kCentreY - 30, kHandRiseMs),
                    // Meanwhile the block starts its sweep from the left.
                    place(400, "block", kSweepLeft, kSweepY),
                    callAt(400, [this](Sequencer& demo) { startSweep(demo); }),
                    // 10 ms after the hand arrived the tap stops the block and it falls onto the stack.
                    callAt(kHandRiseMs + 10, [this](Sequencer& demo) { demo.cancel(sweep_); }),
                    moveY(kHandRiseMs + 10, "block", kCentreY - 41, 800),
                    hide(kHandRiseMs + 10 + 300, "hand"),
                }};
    }

    // Every 10 ms the block moves 4 units and turns round at either end of its sweep.
    void startSweep(demos::Sequencer& demo) {
        demo.cancel(sweep_);
        sweep_ = demo.every(kSweepTickMs, kSweepTicks, [this] {
            if (block_->x <= kSweepLeft) sweepStep_ = kSweepStep;
            if (block_->x >= kSweepRight) sweepStep_ = -kSweepStep;
            block_->x += sweepStep_;
        });
    }
};

}  // namespace

std::unique_ptr<engine::Scene> makeLevel5Hint(GameContext& ctx) { return std::make_unique<Level5Hint>(ctx); }

}  // namespace game
