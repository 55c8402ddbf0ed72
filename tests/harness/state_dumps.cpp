/*
 * Splits a run's output into its JSON dumps and looks for a text in one.
 */
#include "harness/state_dumps.h"

#include <sstream>

namespace harness {

std::vector<nlohmann::json> readStateDumps(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream dumps(out);
    // Skipping white space first lets a final newline end the loop instead of being parsed as a
    // dump.
    while ((dumps >> std::ws) && !dumps.eof()) {
        nlohmann::json state;
        dumps >> state;
        states.push_back(std::move(state));
    }
    return states;
}

bool showsText(const nlohmann::json& state, const std::string& text) {
    for (const nlohmann::json& o : state["objects"]) {
        if (o.value("text", "") == text) return true;
    }
    return false;
}

}  // namespace harness
