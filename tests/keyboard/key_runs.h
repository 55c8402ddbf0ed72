#pragma once
// Twin runs for the keyboard: the same game, seed and way to a screen, then a key in one
// run and a tap on the button it stands for (or nothing) in the other, each ending on the
// same step. A key that does what the tap does leaves the two runs with the same trace
// and the same state dump.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/promotion/promotion.h"
#include "shell/shell_test_support.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"

namespace keytest {

using namespace shelltest;
using Game = harness::HeadlessGame;
using Reach = std::function<void(Game&)>;

inline constexpr const char* kOneStep = "wait 17";  // one step of the virtual clock

// The dump's entry for the shown button `id`; null when none is shown.
inline nlohmann::json shownButton(Game& game, const std::string& id) {
    const nlohmann::json state = game.state();
    for (const auto& o : state["objects"]) {
        if (o.value("button", "") == id) return o;
    }
    return nullptr;
}

inline std::string levelPhase(Game& game) {
    const nlohmann::json level = game.state()["level"];
    return level.is_null() ? "" : level["state"].get<std::string>();
}

// The trace with the times taken out: what happened, in order. Each game has a loopback
// port of its own, which is taken out of the addresses too.
inline std::vector<nlohmann::json> untimedTrace(Game& game) {
    std::vector<nlohmann::json> events = game.trace();
    for (auto& e : events) {
        e.erase("timeMs");
        if (e.contains("url") && e["url"].is_string()) {
            std::string url = e["url"];
            const std::string host = "127.0.0.1:";
            if (auto at = url.find(host); at != std::string::npos) {
                url.erase(at + host.size() - 1, url.find('/', at) - (at + host.size() - 1));
            }
            e["url"] = url;
        }
    }
    return events;
}

// A game on the screen `reach` leads to, its trace cleared.
inline std::unique_ptr<Game> gameAt(const Reach& reach) {
    auto game = std::make_unique<Game>();
    reach(*game);
    game->engine().trace().clear();
    return game;
}

// The twins after `key` in one and `other` (script lines taking two steps) in the other,
// and `afterMs` more in both.
struct Twins {
    std::unique_ptr<Game> keyed, other;
};

inline Twins runTwins(const Reach& reach, const std::string& key, const std::string& other, double afterMs) {
    Twins t{gameAt(reach), gameAt(reach)};
    t.keyed->run(std::string(kOneStep) + "\nkey " + key);
    t.other->run(other);
    t.keyed->wait(afterMs);
    t.other->wait(afterMs);
    return t;
}

// Checks that the twins are alike: the same events, the same state.
inline void expectAlike(Twins& t) {
    EXPECT_EQ(untimedTrace(*t.keyed), untimedTrace(*t.other));
    EXPECT_EQ(t.keyed->state(), t.other->state());
}

// The key against a tap on the shown button `id` at the place the dump gives it.
inline Twins keyAgainstTap(const Reach& reach, const std::string& key, const std::string& id, double afterMs) {
    auto probe = gameAt(reach);
    const nlohmann::json button = shownButton(*probe, id);
    EXPECT_FALSE(button.is_null()) << id << " is not shown";
    const std::string tap = button.is_null() ? std::string(kOneStep) + "\n" + kOneStep
                                             : "tap " + button["x"].dump() + " " + button["y"].dump();
    return runTwins(reach, key, tap, afterMs);
}

// The key against two steps of nothing.
inline Twins keyAgainstNothing(const Reach& reach, const std::string& key, double afterMs) {
    return runTwins(reach, key, std::string(kOneStep) + "\n" + kOneStep, afterMs);
}

// ---- the screens ----

inline void openScene(Game& game, const std::string& scene) {
    game.wait(kFadeDoneMs);
    ASSERT_TRUE(game.engine().scenes().gotoScene(scene));
    game.wait(kFadeDoneMs);
}

inline void tapShownButton(Game& game, const std::string& id) {
    const nlohmann::json b = shownButton(game, id);
    ASSERT_FALSE(b.is_null()) << id << " is not shown";
    game.tap(b["x"].get<float>(), b["y"].get<float>());
}

inline const Reach kMainMenu = [](Game& game) { game.wait(kFadeDoneMs + 600); };
inline const Reach kLevelPlaying = [](Game& game) { openScene(game, "balance_level2"); };
inline const Reach kLevelPaused = [](Game& game) {
    openScene(game, "balance_level2");
    tapShownButton(game, "pauseButton");
    game.wait(1100);
};
// Level 1 before its start gate is tapped: the pause button is shown but not yet active.
inline const Reach kLevelBehindItsGate = [](Game& game) { openScene(game, "balance_level1"); };
inline const Reach kLevelSelection = [](Game& game) { openScene(game, "balance_levelSelection"); };
inline const Reach kHelpScene = [](Game& game) {
    game.wait(kFadeDoneMs);
    tapShownButton(game, "helpButton");
    game.wait(kFadeDoneMs);
};
inline const Reach kHelpPopup = [](Game& game) {
    kLevelPaused(game);
    tapShownButton(game, "helpButton");
    game.wait(200);
};
inline const Reach kLevel5Hint = [](Game& game) { openScene(game, "level5Hint"); };
inline const Reach kLevel1Hint = [](Game& game) { openScene(game, "level1Hint"); };
inline const Reach kRatingPrompt = [](Game& game) {
    game.wait(kFadeDoneMs + 600);
    game::anim::rateUs(game.ctx());
    game.wait(100);
};

}  // namespace keytest
