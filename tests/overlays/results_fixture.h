#pragma once
// A run that has passed the menu's first build and then shows a bare scene, over which a
// test builds a results screen as a level would at its end.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/scene.h"
#include "game/overlays/overlays.h"
#include "game/storage/level_records.h"
#include "shell/shell_test_support.h"
#include "engine/base/trace.h"

namespace overlaytest {

using namespace shelltest;

class BareScene : public engine::Scene {
public:
    void create() override {}
};

class ResultsGame {
public:
    harness::HeadlessGame game;

    explicit ResultsGame(int level) {
        game.wait(kFadeDoneMs);
        game.engine().scenes().registerScene("resultsStage", [] { return std::make_unique<BareScene>(); });
        stageLevel(level);
    }

    // Shows a fresh bare scene as if `level` had just been played.
    void stageLevel(int level) {
        game.engine().scenes().gotoScene("resultsStage", false);
        game.ctx().session.currentLevel = level;
        game.ctx().session.gameMode = 1;
        game.engine().trace().clear();
    }

    engine::Scene& scene() { return *game.engine().scenes().current(); }
    game::LevelRecords& records() { return *game.ctx().records; }

    std::array<int, 2> complete(int heightCount, int minutesLeft, int secondsLeft) {
        return game::anim::scoreCount(game.ctx(), scene(), heightCount, minutesLeft, secondsLeft);
    }

    void fail(int heightCount) { scene().view().insert(game::anim::onGameOver(game.ctx(), scene(), heightCount)); }

    // The button of the state dump with this id; null when none is shown.
    nlohmann::json button(const std::string& id) {
        const nlohmann::json state = game.state();
        for (const auto& o : state["objects"]) {
            if (o.value("button", "") == id) return o;
        }
        return nullptr;
    }

    void tapButton(const std::string& id) {
        const auto b = button(id);
        ASSERT_FALSE(b.is_null()) << id << " is not shown";
        game.tap(b["x"].get<float>(), b["y"].get<float>());
    }
};

}  // namespace overlaytest
