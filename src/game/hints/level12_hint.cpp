// "level12Hint": a bomb drops onto a small stack and blows its top piece away.
#include "engine/core/engine.h"
#include "game/hints/hint_scene.h"
#include "game/demos/demonstrations.h"
#include "game/kit/navigation.h"

namespace game {

namespace {

constexpr float kBombStartY = 120;  // near the top of the screen
constexpr double kDemoDelayMs = 2000;
constexpr double kFallMs = 1000;

class Level12Hint : public HintScene {
public:
    explicit Level12Hint(GameContext& ctx) : HintScene(ctx, levelSceneName(12)) {}

private:
    void build(engine::Group& page) override {
        demos::addBackground(ctx_, page);
        demos::addTextLines(ctx_, page,
                           {"Throw away the bomb from the stack ", " otherwise it will explode your ",
                            " some of the stack."},
                           kCentreY + 90);
        demos::Actors actors = addSmallStack(ctx_, page);
        auto bomb = ctx_.engine.newImage(page, "fireObject.png", 45, 75, kCentreX, kBombStartY);
        bomb->isVisible = false;
        auto blast = ctx_.engine.newImage(page, "explosion.png", 68, 54, kCentreX, kCentreY - 38);
        blast->isVisible = false;
        demos::cast(actors, "bomb", bomb);
        demos::cast(actors, "blast", blast);
        addDemo(timeline(), std::move(actors)).start(kDemoDelayMs);
        addLevelButton(page, kTapToContinueButton);
    }

    static demos::Timeline timeline() {
        using namespace demos;
        return {kFallMs + 2000,
                {
                    // The bomb drops from the top onto the stack.
                    place(0, "bomb", kCentreX, kBombStartY),
                    show(0, "bomb"),
                    moveY(0, "bomb", kCentreY - 60, kFallMs),
                    // It explodes, taking the top piece with it; the piece comes back for the next round.
                    show(kFallMs + 500, "blast"),
                    hide(kFallMs + 500, "bomb"),
                    hide(kFallMs + 500, "topPiece"),
                    hide(kFallMs + 1000, "blast"),
                    show(kFallMs + 1500, "topPiece"),
                }};
    }
};

}  // namespace

std::unique_ptr<engine::Scene> makeLevel12Hint(GameContext& ctx) { return std::make_unique<Level12Hint>(ctx); }

}  // namespace game
