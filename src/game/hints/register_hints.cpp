/*
 * Registers a factory for each hint scene by name, so a scene is built when its factory is called.
 */
#include "game/hints/register_hints.h"

#include "game/hints/hint_scene.h"

namespace game {

void registerHintScenes(GameContext& ctx) {
    struct Entry {
        const char* name;
        std::unique_ptr<engine::Scene> (*make)(GameContext&);
    };
    static constexpr Entry kHints[] = {
        {"level1Hint", makeLevel1Hint},
        {"level2Hint", makeLevel2Hint},
        {"level5Hint", makeLevel5Hint},
        {"level12Hint", makeLevel12Hint},
    };
    for (const Entry& hint : kHints) {
        // The pointer is copied into the lambda; ctx is held by reference and must outlive the
        // registration.
        auto make = hint.make;
        ctx.engine.scenes().registerScene(hint.name, [&ctx, make] { return make(ctx); });
    }
}

}  // namespace game
