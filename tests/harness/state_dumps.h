#pragma once
// The state dumps a script's `state -` lines wrote to standard output, one after another.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace harness {

inline std::vector<nlohmann::json> readStateDumps(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream dumps(out);
    while ((dumps >> std::ws) && !dumps.eof()) {
        nlohmann::json state;
        dumps >> state;
        states.push_back(std::move(state));
    }
    return states;
}

}  // namespace harness
