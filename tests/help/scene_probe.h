#pragma once
// Small probes over the headless game for the help and hint scene tests: exact moments on
// the virtual clock, objects by name, taps whose release moment is known, and sounds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/headless_game.h"

namespace probe {

using nlohmann::json;

inline double now(harness::HeadlessGame& game) { return game.engine().nowMs(); }

// Steps until the clock reads `ms` (a step lasts 1/60 s, so 50 ms is exactly three).
inline void runTo(harness::HeadlessGame& game, double ms) {
    while (now(game) < ms - 1e-6) game.engine().step();
}

// Pages side by side use the same names for their actors ("hand"): a probe can look at
// the page on the screen only.
enum class Where { anywhere, onScreen };

// The shown object of that name in the state dump, or null when it is hidden or absent.
inline json shown(harness::HeadlessGame& game, const std::string& name, Where where = Where::anywhere) {
    const json state = game.state();  // kept: a loop straight over state()["objects"] would dangle
    for (const auto& object : state["objects"]) {
        if (object.value("name", "") != name && object.value("button", "") != name) continue;
        const double x = object["x"].get<double>();
        if (where == Where::onScreen && (x < 0 || x > 320)) continue;
        return object;
    }
    return nullptr;
}

inline constexpr double kStepMs = 1000.0 / 60.0;

// A tap whose touch-down is handled in the step that ends at `ms` and whose release is
// handled at the start of the next, while the clock still reads `ms`.
inline void releaseAt(harness::HeadlessGame& game, double ms, float x, float y) {
    runTo(game, ms - kStepMs);
    game.run("down " + std::to_string(x) + " " + std::to_string(y));
    game.run("up " + std::to_string(x) + " " + std::to_string(y));
}

// A tap whose release is handled at the returned moment.
inline double tapAt(harness::HeadlessGame& game, float x, float y) {
    game.run("down " + std::to_string(x) + " " + std::to_string(y));
    double releasedAt = now(game);
    game.run("up " + std::to_string(x) + " " + std::to_string(y));
    return releasedAt;
}

// Taps the shown button of that name where it stands now.
inline double tapButton(harness::HeadlessGame& game, const std::string& id) {
    json button = shown(game, id);
    if (button.is_null()) {
        ADD_FAILURE() << "no button " << id << " is shown";
        return now(game);
    }
    return tapAt(game, button["x"].get<float>(), button["y"].get<float>());
}

inline void releaseButtonAt(harness::HeadlessGame& game, double ms, const std::string& id) {
    runTo(game, ms - kStepMs);
    json button = shown(game, id);
    ASSERT_FALSE(button.is_null()) << "no button " << id << " is shown";
    releaseAt(game, ms, button["x"].get<float>(), button["y"].get<float>());
}

inline std::vector<double> soundTimes(harness::HeadlessGame& game, const std::string& file) {
    std::vector<double> times;
    for (const auto& event : game.trace("sound")) {
        if (event.value("file", "") == file) times.push_back(event["timeMs"].get<double>());
    }
    return times;
}

inline json shownObjects(harness::HeadlessGame& game) { return game.state()["objects"]; }

// Where a named object stands now, with a message that names it when it is not shown.
inline void expectAt(harness::HeadlessGame& game, const std::string& name, float x, float y,
                     Where where = Where::anywhere) {
    json object = shown(game, name, where);
    ASSERT_FALSE(object.is_null()) << name << " is not shown at " << now(game) << " ms";
    EXPECT_NEAR(object["x"].get<double>(), x, 0.01) << name << " at " << now(game) << " ms";
    EXPECT_NEAR(object["y"].get<double>(), y, 0.01) << name << " at " << now(game) << " ms";
}

inline void expectHidden(harness::HeadlessGame& game, const std::string& name, Where where = Where::anywhere) {
    EXPECT_TRUE(shown(game, name, where).is_null()) << name << " is shown at " << now(game) << " ms";
}

// One moment of a demonstration: where an actor stands then, with its page on the
// screen, or that it is hidden.
struct KeyFrame {
    double atMs;  // from the start of the demonstration's cycle
    std::string actor;
    std::optional<std::pair<float, float>> at;  // unset: hidden
    std::string image = "";  // when set, the file it shows
};

inline void expectKeyFrames(harness::HeadlessGame& game, double cycleStart, const std::vector<KeyFrame>& frames) {
    for (const KeyFrame& frame : frames) {
        runTo(game, cycleStart + frame.atMs);
        SCOPED_TRACE(frame.actor + " at " + std::to_string(frame.atMs) + " ms into the cycle");
        if (!frame.at) {
            expectHidden(game, frame.actor, Where::onScreen);
            continue;
        }
        expectAt(game, frame.actor, frame.at->first, frame.at->second, Where::onScreen);
        if (!frame.image.empty()) {
            EXPECT_EQ(shown(game, frame.actor, Where::onScreen).value("image", ""), frame.image);
        }
    }
}

}  // namespace probe
