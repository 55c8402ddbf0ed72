/*
 * Builds, repairs and reads the list of progress records. Repair walks the expected positions and
 * asks the caller's function for a level only where an entry is missing or invalid. Reading copes
 * with an unrepaired list too, giving 0 for a record it cannot find.
 */
#include "game/storage/progress_record.h"

#include <algorithm>

#include "game/storage/game_data.h"

namespace game {

namespace {

using nlohmann::json;

constexpr const char* kLevel = "level";

json progressRecord(int level) { return json{{kLevel, level}}; }

bool isValidRecord(const json& entry) {
    if (!entry.is_object() || !entry.contains(kLevel)) return false;
    const auto level = wholeNumber(entry[kLevel]);
    return level && *level >= 0 && *level <= kHighestLevel;
}

}  // namespace

json firstRunProgress() {
    json list = json::array();
    for (int record = 1; record <= kProgressRecords; ++record) list.push_back(progressRecord(0));
    return list;
}

RepairedProgress repairProgress(const json& loaded, const std::function<int(int record)>& wonLevel) {
    RepairedProgress result{loaded.is_array() ? loaded : json::array(), !loaded.is_array()};
    json& list = result.list;
    for (int record = 1; record <= kProgressRecords; ++record) {
        const std::size_t index = static_cast<std::size_t>(record - 1);
        if (index < list.size() && isValidRecord(list[index])) {
            // Stores the level back as the value wholeNumber gave; this alone does not set
            // `changed`.
            list[index][kLevel] = *wholeNumber(list[index][kLevel]);
            continue;
        }
        const json rebuilt = progressRecord(std::clamp(wonLevel(record), 0, kHighestLevel));
        // Earlier passes filled the lower indexes, so an append lands exactly at `index`: with one
        // valid record, record 2 goes to index 1.
        if (index < list.size()) list[index] = rebuilt;
        else list.push_back(rebuilt);
        result.changed = true;
    }
    return result;
}

int progressLevel(const json& list, int record) {
    if (!list.is_array() || record < 1 || static_cast<std::size_t>(record) > list.size()) return 0;
    const json& entry = list[static_cast<std::size_t>(record - 1)];
    if (!entry.is_object() || !entry.contains(kLevel)) return 0;
    return wholeNumber(entry[kLevel]).value_or(0);
}

// Progress 0 opens level 1 and 7 opens 8; at kHighestLevel the clamp stops the count from passing
// the last level.
int unlockedLevelsFor(int progress) { return std::clamp(progress + 1, 1, kHighestLevel); }

}  // namespace game
