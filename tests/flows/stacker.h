#pragma once
// A careful stacker: plays the level that shows through the ordinary touch path, the way a
// patient player would. Before every move it reads the state dump: the lines and the base
// from the drawn objects, the pieces and the level's special object from the `level`
// section. It sets each piece down just above the top of its column, waits for the stack
// to settle, throws a bomb off beside the base, taps the sweeping block down once the
// stack has reached the bottom line, and builds beside a turning bar, clear of its band.
// By touches, or by keys only (Tab to the thing, the arrows to carry it, Space to let go).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/level_count.h"
#include "game/levels/built_in_levels.h"
#include "game/levels/shape_catalogue.h"
#include "flows/key_hand.h"
#include "harness/headless_game.h"
#include "game/content_size.h"

namespace stacker {

// The bounding box of a drawn object, turned by its angle (degrees).
struct Box {
    float x = 0, y = 0, halfWidth = 0, halfHeight = 0;
    float top() const { return y - halfHeight; }
    float left() const { return x - halfWidth; }
    float right() const { return x + halfWidth; }
};

inline Box turnedBox(float x, float y, float width, float height, float angleDegrees) {
    const float a = angleDegrees * 3.14159265f / 180.f;
    const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    return {x, y, 0.5f * (width * c + height * s), 0.5f * (width * s + height * c)};
}

// Where the level's lines and base are drawn (they show once the start gate is gone).
struct Field {
    float bottomLineY = 0, targetLineY = 0;
    float baseY = 0, baseHalfWidth = 0;
    float baseTop() const { return baseY - 10; }
};

inline Field readField(const nlohmann::json& state) {
    Field field;
    std::vector<float> lines;
    for (const auto& object : state["objects"]) {
        const std::string image = object.value("image", "");
        if (image == "line.png") lines.push_back(object["y"].get<float>());
        if (image == "base-box.png" && object["height"].get<float>() == 20.f) {  // the bar is 10 high
            field.baseY = object["y"].get<float>();
            field.baseHalfWidth = 0.5f * object["width"].get<float>();
        }
    }
    if (lines.size() == 2) {
        field.targetLineY = std::min(lines[0], lines[1]);
        field.bottomLineY = std::max(lines[0], lines[1]);
    }
    return field;
}

enum class Hand { touch, keys };

class Stacker {
public:
    explicit Stacker(harness::HeadlessGame& game, Hand hand = Hand::touch) : game_(game), hand_(hand), keys_(game) {}

    // Plays the level showing until it is won or lost, or `limitMs` of game time has passed;
    // gives back the level's final state ("won", "lost", ...).
    std::string playLevel(double limitMs = 65000) {
        const double until = game_.engine().nowMs() + limitMs;
        while (game_.engine().nowMs() < until) {
            const nlohmann::json state = game_.state();
            const nlohmann::json& level = state["level"];
            if (!level.is_object()) return "";
            const std::string phase = level["state"].get<std::string>();
            if (phase == "won" || phase == "lost") return phase;
            if (phase == "gate") {
                openTheGate();
            } else if (!dealWithSpecial(state) && phase == "playing" && settledOrOutOfTime(level)) {
                placeWaitingPiece(state);
            } else {
                pause(kPollMs);
            }
        }
        return game_.state()["level"].value("state", "");
    }

    // What the bot did, one line a move, for a failure message.
    std::string log() const { return log_.str(); }

private:
    static constexpr double kPollMs = 50;
    static constexpr float kDropGap = 4;  // a piece is let go this far above what it lands on

    harness::HeadlessGame& game_;
    Hand hand_;
    KeyHand keys_;
    std::ostringstream log_;
    double lastDropMs_ = -1e9;
    std::vector<Box> lastBoxes_;  // the landed pieces at the previous look

    bool blockFocused_ = false;

    void pause(double ms) { game_.wait(ms); }

    static std::optional<Point> placeOf(const nlohmann::json& state, const std::string& image) {
        for (const auto& object : state["objects"]) {
            if (object.value("image", "") == image) return Point{object["x"].get<float>(), object["y"].get<float>()};
        }
        return std::nullopt;
    }
    static std::optional<Point> specialPlace(const nlohmann::json& state) {
        const nlohmann::json& special = state["level"]["special"];
        if (!special.is_object() || !special.value("touchable", false)) return std::nullopt;
        return Point{special["x"].get<float>(), special["y"].get<float>()};
    }
    static std::optional<Point> waitingPieceBottom(const nlohmann::json& state) {
        for (const auto& piece : state["level"]["pieces"]) {
            if (piece["waiting"].get<bool>()) {
                return Point{piece["x"].get<float>(), piece["y"].get<float>() + 0.5f * piece["height"].get<float>()};
            }
        }
        return std::nullopt;
    }
    double now() { return game_.engine().nowMs(); }
    const game::LevelRow& levelRow(const nlohmann::json& level) { return *game::findLevel(level["number"].get<int>()); }

    void note(const std::string& what) { log_ << now() << " ms: " << what << '\n'; }

    void openTheGate() {
        const nlohmann::json button = game_.findObject("tap-to-continue.png");
        if (button.is_null()) return pause(kPollMs);
        note("gate");
        if (hand_ == Hand::keys) {
            keys_.focusOn([](const nlohmann::json& state) { return placeOf(state, "tap-to-continue.png"); });
            keys_.press("Return");
        } else {
            game_.tap(button["x"].get<float>(), button["y"].get<float>());
        }
        pause(100);
        lastDropMs_ = now();
    }

    // ---- the special objects: true when the bot acted on one ----

    bool dealWithSpecial(const nlohmann::json& state) {
        const nlohmann::json& special = state["level"]["special"];
        if (!special.is_object()) return false;
        const std::string name = special.value("myName", "");
        if (name == "fireObject") return throwBombOff(state, special);
        if (name == "myMovingObject") return tapSweepingBlock(state, special);
        return false;
    }

    // Grab the bomb where it is and let it go at the right edge, beside the base, where it
    // falls off the field.
    bool throwBombOff(const nlohmann::json& state, const nlohmann::json& bomb) {
        if (!bomb.value("touchable", false)) return false;
        const Field field = readField(state);
        const float x = bomb["x"].get<float>(), y = bomb["y"].get<float>();
        if (y > field.bottomLineY) return false;  // too low to drag: it can no longer be thrown
        note("bomb thrown from " + std::to_string(x) + ", " + std::to_string(y));
        if (hand_ == Hand::keys) {
            if (!keys_.focusOn(specialPlace, 6)) return false;
            keys_.carryTo(specialPlace, game::kContentWidth, y, "Right");
            keys_.press("Space");
        } else {
            game_.drag(x, y, game::kContentWidth, y, 100);
        }
        pause(kPollMs);
        return true;
    }

    // Once a piece's top has been at the bottom line, tap the block as it passes over the column.
    bool tapSweepingBlock(const nlohmann::json& state, const nlohmann::json& block) {
        if (!block.value("sweeping", false) || !block.value("touchable", false)) return false;
        const Field field = readField(state);
        bool reached = false;
        for (const auto& piece : state["level"]["pieces"]) {
            if (piece["storeY"].is_number() && piece["storeY"].get<float>() <= field.bottomLineY) reached = true;
        }
        if (!reached) return false;
        if (hand_ == Hand::keys && !blockFocused_) {
            // The ring goes to the block ahead of time, and follows it as it sweeps.
            blockFocused_ = keys_.focusOn(specialPlace, 14);
            return true;
        }
        const float x = block["x"].get<float>(), y = block["y"].get<float>();
        if (std::fabs(x - columnX(state, 28)) > 7) {
            pause(engine::kStepMs);  // it moves 12 units a step at most: look again next step
            return true;
        }
        note("block tapped at " + std::to_string(x));
        if (hand_ == Hand::keys) {
            keys_.press("Space");
        } else {
            game_.tap(x, y);
        }
        pause(kPollMs);
        return true;
    }

    // ---- the stack ----

    // The landed pieces (and a dropped block, which has become part of the stack).
    std::vector<Box> stackBoxes(const nlohmann::json& state) {
        std::vector<Box> boxes;
        for (const auto& piece : state["level"]["pieces"]) {
            if (piece["waiting"].get<bool>() || piece["collisionFlag"] != 1 || piece["sensor"].get<bool>()) continue;
            const auto size = game::findShape(piece["image"].get<std::string>())->offeredSize;
            boxes.push_back(turnedBox(piece["x"].get<float>(), piece["y"].get<float>(), size.x, size.y,
                                      piece["angle"].get<float>()));
        }
        const nlohmann::json& special = state["level"]["special"];
        if (special.is_object() && special.value("myName", "") == "myMovingObject" && special["collisionFlag"] == 1) {
            boxes.push_back(turnedBox(special["x"].get<float>(), special["y"].get<float>(),
                                      special["width"].get<float>(), special["height"].get<float>(),
                                      special["angle"].get<float>()));
        }
        return boxes;
    }

    // Settled: nothing of the stack moved since the last look, or the piece must go now
    // before it drops by itself.
    bool settledOrOutOfTime(const nlohmann::json& level) {
        const nlohmann::json state = game_.state();
        std::vector<Box> boxes = stackBoxes(state);
        bool still = boxes.size() == lastBoxes_.size();
        for (std::size_t i = 0; still && i < boxes.size(); ++i) {
            still = std::fabs(boxes[i].x - lastBoxes_[i].x) < 0.2f && std::fabs(boxes[i].y - lastBoxes_[i].y) < 0.2f &&
                    std::fabs(boxes[i].halfWidth - lastBoxes_[i].halfWidth) < 0.2f;
        }
        lastBoxes_ = std::move(boxes);
        bool falling = false;  // a dropped piece that has not landed yet
        for (const auto& piece : level["pieces"]) {
            if (!piece["waiting"].get<bool>() && piece["collisionFlag"] == 0 && !piece["sensor"].get<bool>()) falling = true;
        }
        const double sinceDrop = now() - lastDropMs_;
        return (still && !falling && sinceDrop > 300) || sinceDrop > levelRow(level).dropDelayMs - 400;
    }

    // The x the column is built at: over the middle of the base, or beside a turning bar.
    float columnX(const nlohmann::json& state, float pieceHalfWidth) {
        const float middle = 0.5f * game::kContentWidth;
        const nlohmann::json& special = state["level"]["special"];
        if (special.is_object() && special.value("myName", "") == "mySteadyObject") {
            // Clear of the circle the bar sweeps, and of its band.
            const float reach = 0.5f * special["width"].get<float>();
            return middle + std::max(reach + pieceHalfWidth + 2, special["bandHalfWidth"].get<float>() + 1);
        }
        return middle;
    }

    void placeWaitingPiece(const nlohmann::json& state) {
        const nlohmann::json& level = state["level"];
        const nlohmann::json* waiting = nullptr;
        for (const auto& piece : level["pieces"]) {
            if (piece["waiting"].get<bool>()) waiting = &piece;
        }
        if (!waiting) return pause(kPollMs);
        const std::string key = (*waiting)["image"].get<std::string>();
        const auto size = game::findShape(key)->offeredSize;
        const Field field = readField(state);
        const float half = 0.5f * size.x;
        float x = columnX(state, half);
        // The top of what lies under the piece's width.
        float top = field.baseTop();
        for (const Box& box : stackBoxes(state)) {
            if (box.right() > x - half && box.left() < x + half && box.y < field.baseY) top = std::min(top, box.top());
        }
        // The finger holds the piece's bottom (a level may lift the piece above the finger).
        const float bottom = std::clamp(top - kDropGap, 40 + size.y, field.bottomLineY);
        const float fingerY = bottom + levelRow(level).dragLift;
        std::ostringstream what;
        what << "piece " << key << " to " << x << ", bottom " << bottom << " (stack top " << top << ")";
        note(what.str());
        if (hand_ == Hand::keys) {
            // The keys hold the piece by its bottom middle, and lift it as a finger does.
            keys_.carryTo(waitingPieceBottom, x, bottom);
            keys_.press("Space");
        } else {
            game_.drag(160, 60, x, fingerY, 150);
        }
        lastDropMs_ = now();
        pause(kPollMs);
    }
};

}  // namespace stacker
