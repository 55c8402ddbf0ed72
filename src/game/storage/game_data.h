#pragma once
// The saved files in the documents directory and the readers of the members of
// "gameData.txt". Each JSON file is one value read and written whole.
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace game {

inline constexpr const char* kGameDataFile = "gameData.txt";
inline constexpr const char* kLevelInfoFile = "levelInfo.txt";
inline constexpr const char* kLevelRecordsFile = "data.db";
// A damaged file (or an entry that is no regular file) is kept beside the repaired one
// under its name with this suffix.
inline constexpr const char* kDamagedSuffix = ".damaged";

// Readers of a record tolerate members of the wrong type: a whole number (2 or 2.0) in the
// range of int, else nothing / the fallback.
std::optional<int> wholeNumber(const nlohmann::json& value);
int gameDataInt(const nlohmann::json& record, const char* member, int fallback);

// A counter one higher, staying at the largest int once there: a counter never wraps.
int countedOnce(int counter);

}  // namespace game
