#pragma once
// Helpers for playing the special rules headless: through the gate, pause and resume by
// the buttons, the level's special object, the sounds in the trace and the rule objects.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/built_in_levels.h"
#include "play/level_fixture.h"

namespace rulestest {

using nlohmann::json;
using playtest::LevelGame;

inline double nowMs(LevelGame& level) { return level.game.engine().nowMs(); }

inline void passGate(LevelGame& level) {
    json button = level.game.findObject("tap-to-continue.png");
    ASSERT_FALSE(button.is_null()) << "no gate";
    level.game.tap(button["x"].get<float>(), button["y"].get<float>());
}

inline json special(LevelGame& level) { return level.level()["special"]; }

inline int soundsPlayed(LevelGame& level, const std::string& file) {
    int count = 0;
    for (const json& event : level.game.trace("sound")) count += event.value("file", "") == file;
    return count;
}

inline void pause(LevelGame& level) {
    level.game.tap(300, 16);
    ASSERT_EQ(level.phase(), "paused");
}

// The resume button slides in for about a second before it can be pressed where it rests.
inline void resume(LevelGame& level) {
    ASSERT_TRUE(level.waitUntil([&] { return !level.game.findObject("resume.png").is_null() &&
                                             level.game.findObject("resume.png")["y"].get<float>() >= 175; },
                                2000, 1000.0 / 60));
    level.game.tap(160, 175);
    ASSERT_NE(level.phase(), "paused");
}

template <typename Rule>
Rule& ruleOf(LevelGame& level) {
    for (const auto& rule : level.scene().specialRules()) {
        if (auto* found = dynamic_cast<Rule*>(rule.get())) return *found;
    }
    throw std::runtime_error("the level has no such rule");
}

// The dropped pieces of the level (the waiting one left out).
inline std::vector<json> droppedPieces(LevelGame& level) {
    std::vector<json> dropped;
    const json state = level.level();
    for (const json& piece : state["pieces"]) {
        if (!piece["waiting"].get<bool>()) dropped.push_back(piece);
    }
    return dropped;
}

// Opens `level` with a short clock, so that the loss comes quickly.
inline void reopenWithClock(LevelGame& level, int number, int seconds) {
    level.game.ctx().session.minutes = 0;
    level.game.ctx().session.seconds = seconds;
    ASSERT_TRUE(level.game.engine().scenes().gotoScene("balance_level" + std::to_string(number)));
    level.game.wait(LevelGame::kFadeInMs);
}

}  // namespace rulestest
