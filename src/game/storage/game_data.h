#pragma once
// The two game-data files in the documents directory, "gameData.txt" and "levelInfo.txt",
// each one JSON value read and written whole.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/shell/game_context.h"

namespace game::anim {

// The decoded value of the named file, or nothing when it cannot be read or decoded.
std::optional<nlohmann::json> readGameData(GameContext& ctx, const std::string& fileName);
// Replaces the named file atomically; false (file untouched) when it cannot be written.
bool writeGameData(GameContext& ctx, const std::string& fileName, const nlohmann::json& value);

}  // namespace game::anim
