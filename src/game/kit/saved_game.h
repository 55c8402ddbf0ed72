#pragma once
// The game's saves reached through the context: the documents directory of the engine's
// storage, the one connection to the level records and the session values they concern.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/kit/game_context.h"
#include "game/storage/game_data.h"

namespace game::anim {

// The decoded value of the named file, or nothing when it cannot be read or decoded.
std::optional<nlohmann::json> readGameData(GameContext& ctx, const std::string& fileName);
// Replaces the named file atomically; false (file untouched) when it cannot be written.
bool writeGameData(GameContext& ctx, const std::string& fileName, const nlohmann::json& value);

}  // namespace game::anim

namespace game {

// The first menu build of a run: an existing "gameData.txt" gives soundMute and
// musicMute and has gamePlayed raised by 1; without one, the first-run files are written.
void prepareGameDataForRun(GameContext& ctx);

// Menu build: while tableCreate is 1 (or the table is not complete), creates and seeds the
// level records, then stores tableCreate 0.
void ensureLevelRecordsTable(GameContext& ctx);

// The saves that are due when the game ends: the wins kept from failed saves, and the
// progress they open.
void saveWhatIsDue(GameContext& ctx);

// Re-reads "gameData.txt", applies `change` to the record and writes it back whole, so
// no member set by another writer is lost. False when it could not be written.
bool updateGameData(GameContext& ctx, const std::function<void(nlohmann::json& record)>& change);

// A won level: raises the progress record to currentLevel when it is not above it.
void recordLevelProgress(GameContext& ctx);

// The number of open levels for the level selection (progress + 1, at most 15).
int unlockedLevelCount(GameContext& ctx);

}  // namespace game
