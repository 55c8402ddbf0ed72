// "level2Hint": two blue squares are stacked by the hand and removed, from the second
// cycle on with the removal sound.
#include "engine/core/engine.h"
#include "game/hints/hint_scene.h"
#include "game/demos/demonstrations.h"
#include "game/kit/navigation.h"

namespace game {

namespace {

constexpr double kDemoDelayMs = 10;

class Level2Hint : public HintScene {
public:
    explicit Level2Hint(GameContext& ctx) : HintScene(ctx, levelSceneName(2)) {}

private:
    void build(engine::Group& page) override {
        demos::addBackground(ctx_, page);
        demos::addTextLines(ctx_, page, {"Two consecutive blue squares will be ", " removed automatically."},
                           kCentreY + 90);
        addDemo(demos::blueRemovalTimeline(), demos::addBlueRemovalActors(ctx_, page)).start(kDemoDelayMs);
        addLevelButton(page, kTapToContinueButton);
    }
};

}  // namespace

std::unique_ptr<engine::Scene> makeLevel2Hint(GameContext& ctx) { return std::make_unique<Level2Hint>(ctx); }

}  // namespace game
