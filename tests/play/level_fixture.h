#pragma once
// A level opened directly, headless, with helpers that play it through the ordinary
// touch path (drag the waiting piece, let go) and read the level's state dump.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/play/level_scene.h"
#include "game/levels/shape_catalogue.h"
#include "harness/headless_game.h"

namespace playtest {

inline harness::HeadlessGame::Options levelOptions(int level, std::uint64_t seed = 1) {
    harness::HeadlessGame::Options options;
    options.scene = "balance_level" + std::to_string(level);
    options.seed = seed;
    return options;
}

class LevelGame {
public:
    explicit LevelGame(int level, std::uint64_t seed = 1) : LevelGame(levelOptions(level, seed)) {}
    explicit LevelGame(harness::HeadlessGame::Options options) : game(std::move(options)) {
        game.wait(kFadeInMs);
    }

    // Touches wait for the scene change's fade to end.
    static constexpr double kFadeInMs = 400;

    harness::HeadlessGame game;

    game::LevelScene& scene() {
        auto* scene = dynamic_cast<game::LevelScene*>(game.engine().scenes().current());
        if (!scene) throw std::runtime_error("no level scene showing");
        return *scene;
    }
    nlohmann::json level() { return game.state()["level"]; }
    std::string phase() { return level()["state"].get<std::string>(); }

    nlohmann::json waitingPiece() {
        const nlohmann::json state = level();
        for (const auto& piece : state["pieces"]) {
            if (piece["waiting"].get<bool>()) return piece;
        }
        return nullptr;
    }

    // Gives the waiting piece the shape `key`, drags it from the spawn point to (x, y) and
    // lets it go there.
    void dropAt(const std::string& key, float x, float y, double dragMs = 100) {
        ASSERT_TRUE(scene().reshapeWaitingPiece(key)) << key;
        const game::ShapeInfo* shape = game::findShape(key);
        // A touch-down puts the piece's bottom at the finger, so grab it there and keep
        // that offset while moving.
        const float half = shape->offeredSize.y * 0.5f;
        game.drag(160, 60, x, y + half, dragMs);
    }

    // Advances in steps of `stepMs` until `done` holds or `limitMs` has passed.
    template <typename Done>
    bool waitUntil(Done done, double limitMs, double stepMs = 50) {
        for (double t = 0; t <= limitMs; t += stepMs) {
            if (done()) return true;
            game.wait(stepMs);
        }
        return done();
    }
};

}  // namespace playtest
