#pragma once
// The ways to a level's two ends for the keyboard's tests: boxes dropped where they are
// wanted, a level lost and a level won.
#include <stdexcept>
#include <string>

#include "game/play/level_scene.h"
#include "game/levels/shape_catalogue.h"
#include "key_runs.h"

namespace keytest {

inline game::LevelScene& levelScene(Game& game) {
    auto* scene = dynamic_cast<game::LevelScene*>(game.engine().scenes().current());
    if (!scene) throw std::runtime_error("no level scene showing");
    return *scene;
}

// Drags the waiting piece, as the upright box "5", from the spawn point to (x, y).
inline void dropBox(Game& game, float x, float y, double dragMs) {
    ASSERT_TRUE(levelScene(game).reshapeWaitingPiece("5"));
    const float half = game::findShape("5")->offeredSize.y * 0.5f;
    game.drag(160, 60, x, y + half, dragMs);
}

template <typename Done>
void waitUntil(Game& game, Done done, double limitMs) {
    for (double t = 0; t < limitMs && !done(); t += 50) game.wait(50);
    ASSERT_TRUE(done()) << "not reached in " << limitMs << " ms";
}

inline bool activeButtonShown(Game& game, const std::string& id) {
    const nlohmann::json b = shownButton(game, id);
    return !b.is_null() && b["isActive"].get<bool>();
}

// Level 2 lost by its supply running out: every box dropped off the side of the base.
inline const Reach kLevelFailed = [](Game& game) {
    openScene(game, "balance_level2");
    for (int i = 0; i < 10 && levelPhase(game) == "playing"; ++i) {
        dropBox(game, i % 2 ? 0 : 320, 66, 50);
        game.wait(100);
    }
    waitUntil(game, [&] { return activeButtonShown(game, "levelsButton"); }, 8000);
};

// Level 2 won: five boxes stacked over the target line, the stars all shown.
inline void stackFiveBoxes(Game& game) {
    openScene(game, "balance_level2");
    for (int i = 0; i < 5; ++i) {
        dropBox(game, 160, 80, 100);
        game.wait(1500);
    }
}
inline const Reach kLevelComplete = [](Game& game) {
    stackFiveBoxes(game);
    waitUntil(game, [&] { return activeButtonShown(game, "menuButton"); }, 12000);
};

}  // namespace keytest
