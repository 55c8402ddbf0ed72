#pragma once
// "levelInfo.txt": an array of three records, each { "level": n }, counted from 1. Record 1
// holds the highest level won in the one game mode.
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/level_count.h"

namespace game {

inline constexpr int kProgressRecords = 3;
inline constexpr int kHighestLevel = kLevelCount;

// Three records with level 0: the first run.
nlohmann::json firstRunProgress();

struct RepairedProgress {
    nlohmann::json list;   // always an array of at least three valid records
    bool changed = false;  // something had to be rebuilt
};

// Keeps every valid record; a missing or unreadable record n is rebuilt as
// { "level": wonLevel(n) }, where wonLevel gives what the level records know of record n.
RepairedProgress repairProgress(const nlohmann::json& loaded, const std::function<int(int record)>& wonLevel);

// `level` of record n (from 1) of a repaired list; 0 when there is no such record.
int progressLevel(const nlohmann::json& list, int record);

// The levels open in the level selection for a stored progress: one more than the highest
// won, from 1 to 15.
int unlockedLevelsFor(int progress);

}  // namespace game
