#pragma once
// A player's hand on the keyboard: Tab until the focus ring frames a thing, the arrows to
// carry the held thing to a place step by step, reading the state dump between presses,
// Space or Enter to let go or to press. The careful stacker plays through it when it is
// told to play by keys.
#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "harness/headless_game.h"

namespace stacker {

struct Point {
    float x = 0, y = 0;
};

// The centre of the focus ring's four corners, when it shows.
inline std::optional<Point> ringCentre(const nlohmann::json& state) {
    float x = 0, y = 0;
    int corners = 0;
    for (const auto& object : state["objects"]) {
        if (object.value("image", "") != "focus-corner.png") continue;
        x += object["x"].get<float>();
        y += object["y"].get<float>();
        ++corners;
    }
    if (corners != 4) return std::nullopt;
    return Point{x / 4, y / 4};
}

class KeyHand {
public:
    explicit KeyHand(harness::HeadlessGame& game) : game_(game) {}

    void press(const std::string& key) { game_.run("key " + key); }

    // Tabs until the ring frames the place `where` gives (read afresh at every look), within
    // `slack` units; false when a round of `maxTabs` never gets there.
    template <typename Where>
    bool focusOn(Where where, float slack = 4, int maxTabs = 24) {
        for (int i = 0; i <= maxTabs; ++i) {
            const nlohmann::json state = game_.state();
            const std::optional<Point> target = where(state);
            if (!target) return false;
            const std::optional<Point> ring = ringCentre(state);
            if (ring && std::fabs(ring->x - target->x) <= slack && std::fabs(ring->y - target->y) <= slack) return true;
            if (i < maxTabs) press("Tab");
        }
        return false;
    }

    // With the first arrow as the touch-down, steps the held thing's place (as `where`
    // reads it) to within two units of (x, y), the big steps while far; stops where it no
    // longer moves (a limit of the drag).
    template <typename Where>
    void carryTo(Where where, float x, float y, const char* firstArrow = "Down") {
        press(firstArrow);
        std::optional<Point> last;
        for (int presses = 0; presses < 400; ++presses) {
            const std::optional<Point> at = where(game_.state());
            if (!at) return;
            const float dx = x - at->x, dy = y - at->y;
            if (std::fabs(dx) <= 2 && std::fabs(dy) <= 2) return;
            if (last && std::fabs(last->x - at->x) < 0.01f && std::fabs(last->y - at->y) < 0.01f && presses > 1) {
                if (stuckPresses_++ > 2) return;
            } else {
                stuckPresses_ = 0;
            }
            last = at;
            const bool alongX = std::fabs(dx) > 2 && (std::fabs(dx) >= std::fabs(dy) || std::fabs(dy) <= 2);
            const float d = alongX ? dx : dy;
            const std::string arrow = alongX ? (d < 0 ? "Left" : "Right") : (d < 0 ? "Up" : "Down");
            press(std::fabs(d) >= 10 ? "Shift+" + arrow : arrow);
        }
    }

private:
    harness::HeadlessGame& game_;
    int stuckPresses_ = 0;
};

}  // namespace stacker
