#pragma once
// Reading what a headless script's `state -` lines wrote: each dump in order, and the
// question the screen tests ask of one most (a text shown).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace harness {

// Every JSON dump on `out` (the binary's standard output), in order.
std::vector<nlohmann::json> readStateDumps(const std::string& out);

bool showsText(const nlohmann::json& state, const std::string& text);

}  // namespace harness
