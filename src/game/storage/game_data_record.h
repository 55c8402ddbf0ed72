#pragma once
// The members of "gameData.txt": their first-run values, and the repair of a record read
// from a file that another tool, an old crash or a hand edit may have damaged.
#include <nlohmann/json.hpp>

namespace game {

// The nine members at their first-run values (no `rateUs`).
nlohmann::json firstRunGameData();

struct RepairedRecord {
    nlohmann::json record;  // always an object
    bool changed = false;   // a member present was replaced, or the value was not an object
};

// Keeps every member that holds a valid value, and every member the game does not know;
// a missing member gets its first-run value, one of the wrong type or out of its range is
// replaced by it (`changed`).
RepairedRecord repairGameData(const nlohmann::json& loaded);

}  // namespace game
