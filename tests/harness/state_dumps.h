#pragma once
// Reading what a headless script's `state -` lines wrote: each dump in order, and the
// questions the screen tests ask of one (a text shown, a button and where it is).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace harness {

// Every JSON dump on `out` (the binary's standard output), in order.
std::vector<nlohmann::json> readStateDumps(const std::string& out);

bool showsText(const nlohmann::json& state, const std::string& text);

struct ContentPoint {
    float x = 0, y = 0;
};

// Where the button with dump id `id` is drawn (content units); nothing when it is not shown.
std::optional<ContentPoint> buttonPlace(const nlohmann::json& state, const std::string& id);

}  // namespace harness
