#pragma once
// A seeded monkey: drives the whole headless game with pseudo-random touches, waits,
// suspends and alert presses, one engine step at a time, and checks after every step and
// every action what must always hold. Everything it does is written down as script
// commands, so a failure shows the exact script that led to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/automation/script.h"
#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"
#include "harness/headless_game.h"
#include "engine/base/trace.h"
#include "engine/core/scene.h"
#include "game/content_size.h"

namespace monkey {

// splitmix64: the same numbers on every platform and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }  // both ends included
    float between(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
    }

private:
    std::uint64_t state_;
};

inline std::uint64_t nameHash(const std::string& text) {  // FNV-1a
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

inline std::string levelName(int number) { return "balance_level" + std::to_string(number); }

// Every scene the game registers.
inline std::vector<std::string> allScenes() {
    std::vector<std::string> names = {"balance_menu", "balance_levelSelection", "balance_help",
                                      "level1Hint",   "level2Hint",             "level5Hint",
                                      "level12Hint",  "balance_packs",          "balance_packLevels",
                                      "balance_packLevel",  "balance_levelEditor"};
    for (int n = 1; n <= 15; ++n) names.push_back(levelName(n));
    return names;
}

class Monkey {
public:
    Monkey(harness::HeadlessGame& game, std::uint64_t seed)
        : engine_(game.engine()), alerts_(game.ui().alerts()), random_(seed), lastScene_(engine_.scenes().current()) {
        checkNewTraceEvents();
        sceneEventsAtLastStep_ = sceneEvents_;
    }

    // Plays until `gameMs` of game time have passed (or a check fails).
    void play(double gameMs) {
        const double until = engine_.nowMs() + gameMs;
        // The clock stands still while suspended: a bound on steps keeps the run finite.
        const std::uint64_t stepLimit = engine_.stepCount() + static_cast<std::uint64_t>(2 * gameMs / engine::kStepMs);
        while (!failed_ && engine_.nowMs() < until && engine_.stepCount() < stepLimit) {
            act();
            if (!failed_) checkState();
        }
    }

    bool failed() const { return failed_; }
    std::size_t actions() const { return actions_; }
    // What the run came through: scenes, popups and level states ("balance_level3:won").
    const std::set<std::string>& visited() const { return visited_; }
    const std::vector<std::string>& script() const { return script_; }

private:
    engine::Engine& engine_;
    engine::Alerts& alerts_;
    Random random_;
    std::vector<std::string> script_;
    std::size_t actions_ = 0;
    bool failed_ = false;
    std::set<std::string> visited_;

    std::size_t traceSeen_ = 0;
    double lastTraceMs_ = 0;
    engine::Scene* lastScene_ = nullptr;
    engine::Scene* leaving_ = nullptr;  // a scene fading out: alive until the fade is over
    std::string leavingName_;
    std::size_t leftTimers_ = 0, leftMoves_ = 0;  // what it had running when it was left
    std::size_t sceneEvents_ = 0, sceneEventsAtLastStep_ = 0;  // "scene" events in the trace

    // ---- actions ----

    void act() {
        ++actions_;
        nlohmann::json state = engine_.dumpState();
        if (!state["alerts"].empty() && random_.below(10) < 7) return pressAlert(state["alerts"].back());
        const std::string phase = state["level"].is_object() ? state["level"].value("state", "") : "";
        const int pick = random_.below(100);
        if (phase == "playing" || phase == "counting") {
            // Mostly play, so that a run gets as far as a count-down, a win or a loss.
            if (pick < 35) return dropOnTheStack();
            if (pick < 55) return dragFromSpawn();
            if (pick < 62) return tapSomethingShown(state, true);
            if (pick < 70) return tap(random_.between(0.f, 320.f), random_.between(0.f, 480.f));
            if (pick < 78) return cancelledTouch();
            if (pick < 82) return slideAway();
            if (pick < 85) return suspendAndResume();
            return waitRandomly();
        }
        if (pick < 30) return tapSomethingShown(state, true);
        if (pick < 40) return tapSomethingShown(state, false);
        if (pick < 52) return tap(random_.between(0.f, 320.f), random_.between(0.f, 480.f));
        if (pick < 70) return dragFromSpawn();
        if (pick < 77) return cancelledTouch();
        if (pick < 81) return slideAway();
        if (pick < 85) return suspendAndResume();
        waitRandomly();
    }

    void tap(float x, float y) {
        command("down " + at(x, y));
        command("up " + at(x, y));
        waitSteps(random_.between(0, 3));
    }

    // A button (or any drawn object) on the screen, at its centre.
    void tapSomethingShown(const nlohmann::json& state, bool buttonsOnly) {
        std::vector<const nlohmann::json*> targets;
        for (const auto& object : state["objects"]) {
            if (buttonsOnly && !object.contains("button")) continue;
            const float x = object.value("x", -1.f), y = object.value("y", -1.f);
            if (x >= 0 && x <= game::kContentWidth && y >= 0 && y <= game::kContentHeight) {
                targets.push_back(&object);
            }
        }
        if (targets.empty()) return waitSteps(random_.between(1, 30));
        const nlohmann::json& target = *targets[static_cast<std::size_t>(random_.below(static_cast<int>(targets.size())))];
        tap(target["x"].get<float>(), target["y"].get<float>());
    }

    // Where a level's waiting piece is picked up, to somewhere on (or just off) the screen.
    void dragFromSpawn() {
        dragFromSpawnTo(random_.between(-20.f, 340.f), random_.between(0.f, 480.f), random_.between(0, 90));
    }

    // Let go above the middle of the base, and give the piece time to land.
    void dropOnTheStack() {
        dragFromSpawnTo(random_.between(130.f, 190.f), random_.between(70.f, 110.f), random_.between(45, 120));
    }

    void dragFromSpawnTo(float x, float y, int stepsAfter) {
        const int moves = random_.between(1, 40);
        command("down " + at(160, 60));
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            command("move " + at(160 + (x - 160) * t, 60 + (y - 60) * t));
        }
        command("up " + at(x, y));
        waitSteps(stepsAfter);
    }

    void cancelledTouch() {
        const float x = random_.below(2) ? 160 : random_.between(0.f, 320.f);
        const float y = x == 160 ? 60 : random_.between(0.f, 480.f);
        command("down " + at(x, y));
        for (int i = random_.between(0, 10); i > 0; --i) {
            command("move " + at(x + random_.between(-80.f, 80.f), y + random_.between(-80.f, 80.f)));
        }
        command("cancel " + at(x, y));
    }

    // Down on one place, up on another: a press that slides off what it began on.
    void slideAway() {
        const float x = random_.between(0.f, 320.f), y = random_.between(0.f, 480.f);
        command("down " + at(x, y));
        waitSteps(random_.between(0, 20));
        const float x2 = random_.between(0.f, 320.f), y2 = random_.between(0.f, 480.f);
        command("move " + at(x2, y2));
        command("up " + at(x2, y2));
    }

    void suspendAndResume() {
        command("suspend");
        for (int i = random_.between(0, 3); i > 0; --i) {
            // A touch that arrives while suspended (the window still shows): the clock stands still.
            if (random_.below(2)) tap(random_.between(0.f, 320.f), random_.between(0.f, 480.f));
            waitSteps(random_.between(0, 20));
        }
        command("resume");
    }

    void pressAlert(const nlohmann::json& alert) {
        const int buttons = static_cast<int>(alert["buttons"].size());
        command("alert " + std::to_string(random_.between(1, std::max(1, buttons))));
        waitSteps(random_.between(0, 10));
    }

    void waitRandomly() {
        const int kind = random_.below(10);
        waitSteps(kind < 6 ? random_.between(1, 60) : kind < 9 ? random_.between(60, 300) : random_.between(300, 900));
    }

    void waitSteps(int steps) {
        if (steps <= 0) return;
        script_.push_back("wait " + number(steps * engine::kStepMs));
        for (int i = 0; i < steps && !failed_; ++i) run("wait " + number(engine::kStepMs));
    }

    void command(const std::string& line) {
        if (failed_) return;
        script_.push_back(line);
        run(line);
    }

    // One script command of at most one step, then the checks of every step.
    void run(const std::string& line) {
        if (failed_) return;
        std::istringstream in(line);
        std::optional<engine::ScriptError> error;
        const auto commands = engine::parseScript(in, error);
        if (error) return fail("the monkey wrote a bad line '" + line + "': " + error->reason);
        const bool wasSuspended = engine_.suspended();
        const double before = engine_.nowMs();
        try {
            if (auto failure = engine::runScript(engine_, alerts_, commands)) return fail(line + ": " + failure->reason);
        } catch (const std::exception& e) {
            return fail(line + " threw: " + e.what());
        }
        if (wasSuspended && engine_.suspended() && engine_.nowMs() != before) {
            return fail("the clock ran while the game was suspended");
        }
        checkStep();
    }

    // ---- checks ----

    void fail(const std::string& what) {
        if (failed_) return;
        failed_ = true;
        std::ostringstream message;
        message << what << "\n  at " << engine_.nowMs() << " ms of game time, action " << actions_ << " in scene '"
                << engine_.scenes().currentName() << "'\n  the script so far (last lines):\n";
        const std::size_t from = script_.size() > 40 ? script_.size() - 40 : 0;
        for (std::size_t i = from; i < script_.size(); ++i) message << "    " << script_[i] << '\n';
        // BRIMBLE_MONKEY_SCRIPT=FILE keeps the whole script, to replay it with the binary's --script.
        if (const char* file = std::getenv("BRIMBLE_MONKEY_SCRIPT")) {
            std::ofstream out(file);
            for (const std::string& line : script_) out << line << '\n';
            message << "  the whole script is in " << file << '\n';
        }
        ADD_FAILURE() << message.str();
    }

    void checkStep() {
        checkNewTraceEvents();
        checkLeavingScene();
    }

    // The trace: one object per event, each named, in order of a clock that never runs ahead.
    void checkNewTraceEvents() {
        const auto& events = engine_.trace().events();
        if (events.size() < traceSeen_) return fail("the trace lost events");
        for (; traceSeen_ < events.size() && !failed_; ++traceSeen_) {
            const nlohmann::json& e = events[traceSeen_];
            if (!e.is_object() || !e.contains("event") || !e["event"].is_string() || e["event"] == "" ||
                !e.contains("timeMs") || !e["timeMs"].is_number()) {
                return fail("a malformed trace event: " + safeDump(e));
            }
            const double t = e["timeMs"].get<double>();
            if (!std::isfinite(t) || t < lastTraceMs_ || t > engine_.nowMs() + 1e-6) {
                return fail("a trace event out of time order (last " + number(lastTraceMs_) + " ms): " + safeDump(e));
            }
            lastTraceMs_ = t;
            if (e["event"] == "scene") ++sceneEvents_;
            if ((e["event"] == "scene" || e["event"] == "popup") && !namesAScene(e["name"], e["event"] == "popup")) {
                return fail("a trace event names no registered scene: " + safeDump(e));
            }
        }
    }

    bool namesAScene(const nlohmann::json& name, bool nullAllowed) const {
        if (name.is_null()) return nullAllowed;
        return name.is_string() && engine_.scenes().isRegistered(name.get<std::string>());
    }

    // A scene that has been left starts nothing more while it fades out, and help and the
    // hint scenes have stopped everything of theirs before they ask for the change. (A level
    // left from its pause keeps its frozen timers until it is discarded.) The scene lives on
    // until the fade is over, so it is looked at only while one runs; the change must have
    // been the only one of its step, so that the scene fading out is the one that was showing.
    void checkLeavingScene() {
        auto& scenes = engine_.scenes();
        engine::Scene* now = scenes.current();
        if (now != lastScene_) {
            const bool leftWithFade = lastScene_ && scenes.isFading() && sceneEvents_ - sceneEventsAtLastStep_ == 1;
            leaving_ = leftWithFade ? lastScene_ : nullptr;
            if (leaving_) {
                leavingName_ = leaving_->sceneName();
                leftTimers_ = leaving_->scope().pendingTimers();
                leftMoves_ = leaving_->scope().runningTransitions();
                if (stopsEverythingWhenLeft(leavingName_) && (leftTimers_ || leftMoves_)) {
                    return fail("'" + leavingName_ + "' was left with " + running(leftTimers_, leftMoves_));
                }
            }
            lastScene_ = now;
            script_.push_back("# now in " + scenes.currentName());
        }
        sceneEventsAtLastStep_ = sceneEvents_;
        if (!leaving_) return;
        const std::size_t timers = leaving_->scope().pendingTimers();
        const std::size_t moves = leaving_->scope().runningTransitions();
        if (timers > leftTimers_ || moves > leftMoves_) {
            return fail("'" + leavingName_ + "', left with " + running(leftTimers_, leftMoves_) +
                        ", has started more while fading out: " + running(timers, moves));
        }
        leftTimers_ = timers;
        leftMoves_ = moves;
        if (!scenes.isFading()) leaving_ = nullptr;  // discarded: gone at the next step
    }

    static bool stopsEverythingWhenLeft(const std::string& scene) {
        return scene == "balance_help" || scene.ends_with("Hint");
    }

    static std::string running(std::size_t timers, std::size_t moves) {
        return std::to_string(timers) + " timers and " + std::to_string(moves) + " transitions pending";
    }

    // The state dump: strict JSON (valid UTF-8 throughout) naming the scene that shows, and
    // a level's supply within its bounds.
    void checkState() {
        nlohmann::json state;
        try {
            state = nlohmann::json::parse(engine_.dumpState().dump());
        } catch (const std::exception& e) {
            return fail(std::string("the state dump is not valid JSON: ") + e.what());
        }
        const std::string scene = engine_.scenes().currentName();
        if (!state.is_object() || !state["scene"].is_string() || state["scene"] != scene ||
            !engine_.scenes().isRegistered(scene)) {
            return fail("the state dump names no current scene: " + safeDump(state["scene"]));
        }
        if (!namesAScene(state["popup"], true)) return fail("the state dump's popup: " + safeDump(state["popup"]));
        if (state["timeMs"] != engine_.nowMs()) return fail("the state dump's time: " + safeDump(state["timeMs"]));
        if (!state["alerts"].is_array() || !state["objects"].is_array()) return fail("the state dump lacks a list");
        // A number that is not finite (a body flung to infinity) comes out of the dump as null.
        for (const auto& object : state["objects"]) {
            if (!placed(object)) return fail("a drawn object without a finite place: " + safeDump(object));
        }
        checkLevel(scene, state["level"]);
        if (!failed_) noteWhereItWas(state);
    }

    void checkLevel(const std::string& scene, const nlohmann::json& level) {
        int number = 0;
        for (int n = 1; n <= 15; ++n) number = scene == levelName(n) ? n : number;
        // A pack level's number is its place in its pack, which its section names.
        if (scene == "balance_packLevel" && level.is_object() && level.contains("pack")) number = level["pack"]["level"];
        // The endless run and the daily challenge play the level's field as level 0.
        const bool endless = scene == "balance_endless" || scene == "balance_daily";
        if (number == 0 && !endless) {
            if (!level.is_null()) fail("a level section outside a level: " + safeDump(level));
            return;
        }
        if (!level.is_object() || level["number"] != number) return fail("the level section: " + safeDump(level));
        const nlohmann::json& supply = level["supply"];
        const nlohmann::json& start = level["supplyStart"];
        if (!supply.is_number_integer() || !start.is_number_integer() || supply.get<int>() < 0 ||
            supply.get<int>() > start.get<int>()) {
            return fail("the supply " + safeDump(supply) + " of a start of " + safeDump(start));
        }
        for (const auto& piece : level["pieces"]) {
            if (!placed(piece)) return fail("a piece without a finite place: " + safeDump(piece));
        }
        static const std::vector<std::string> phases = {"gate", "playing", "counting", "paused", "won", "lost"};
        if (std::find(phases.begin(), phases.end(), level.value("state", "")) == phases.end()) {
            fail("the level's state: " + safeDump(level["state"]));
        }
    }

    static bool placed(const nlohmann::json& object) {
        for (const char* field : {"x", "y", "angle", "alpha"}) {
            if (object.contains(field) && !object[field].is_number()) return false;
        }
        return object.contains("x") && object.contains("y");
    }

    void noteWhereItWas(const nlohmann::json& state) {
        const std::string scene = state["scene"].get<std::string>();
        visited_.insert(scene);
        if (state["popup"].is_string()) visited_.insert(scene + "+" + state["popup"].get<std::string>());
        if (state["level"].is_object()) visited_.insert(scene + ":" + state["level"]["state"].get<std::string>());
        if (!state["alerts"].empty()) visited_.insert(scene + "!" + state["alerts"].back().value("title", ""));
    }

    // ---- text ----

    static std::string safeDump(const nlohmann::json& j) {
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    static std::string number(double v) {
        std::ostringstream s;
        s.precision(17);
        s << v;
        return s.str();
    }
    static std::string at(float x, float y) { return number(x) + " " + number(y); }
};

}  // namespace monkey
