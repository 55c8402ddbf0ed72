#pragma once
// One level of a level file as JSON, both ways: reading checks every field (its faults go
// to `faults`), writing gives what reading takes back.
#include <nlohmann/json.hpp>

#include "game/levels/level_faults.h"
#include "game/levels/level_pack.h"

namespace game {

// The level at `place` (from 1). Its row is sound only when no fault was added.
PackLevel readLevelJson(const nlohmann::json& value, int place, LevelFaults& faults);
nlohmann::json writeLevelJson(const PackLevel& level);

// The most bytes a level's name may hold.
inline constexpr std::size_t kLongestLevelName = 40;

// The most bytes a proof's inputs may hold.
inline constexpr std::size_t kProofInputsLimit = 1024 * 1024;

}  // namespace game
