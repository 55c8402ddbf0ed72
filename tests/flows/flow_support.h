#pragma once
// Playing a level through the ordinary touch path in an end-to-end flow: give the waiting
// piece a chosen shape, drag it from the spawn point and let it go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/play/level_scene.h"
#include "game/levels/shape_catalogue.h"
#include "shell/shell_test_support.h"

namespace flowtest {

using namespace shelltest;

inline std::string levelPhase(harness::HeadlessGame& game) {
    const auto level = game.state()["level"];
    return level.is_null() ? "" : level["state"].get<std::string>();
}

inline void dropAt(harness::HeadlessGame& game, const std::string& key, float x, float y, double dragMs = 100) {
    auto* level = dynamic_cast<game::LevelScene*>(game.engine().scenes().current());
    ASSERT_NE(level, nullptr) << "no level showing";
    ASSERT_TRUE(level->reshapeWaitingPiece(key)) << key;
    const float half = game::findShape(key)->offeredSize.y * 0.5f;  // the finger holds the bottom
    game.drag(160, 60, x, y + half, dragMs);
}

// Upright boxes dropped one by one on the middle of the base.
inline void stackBoxes(harness::HeadlessGame& game, int boxes) {
    for (int i = 0; i < boxes; ++i) {
        dropAt(game, "5", 160, 80);
        game.wait(1500);
    }
}

// Pieces thrown past the edge of the base, where they fall off and cost the supply.
inline void throwOffTheSide(harness::HeadlessGame& game, int pieces, double pauseMs) {
    for (int i = 0; i < pieces; ++i) {
        dropAt(game, "5", i % 2 ? 0 : 320, 66, 50);
        game.wait(pauseMs);
    }
}

inline bool waitUntil(harness::HeadlessGame& game, const std::function<bool()>& done, double limitMs) {
    for (double t = 0; t <= limitMs; t += 50) {
        if (done()) return true;
        game.wait(50);
    }
    return done();
}

}  // namespace flowtest
