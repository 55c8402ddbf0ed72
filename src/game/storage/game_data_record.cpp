/*
 * Builds the first-run record of the game data and repairs a loaded one member by member, both
 * driven by one table of defaults and valid ranges. wholeNumber decides what counts as a number
 * for the repair and for gameDataInt alike. Nothing here touches a file: repairGameData works on
 * its own copy and tells its caller through `changed` whether something present had to give way.
 */
#include "game/storage/game_data_record.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "game/storage/game_data.h"

namespace game {

namespace {

using nlohmann::json;

constexpr int kSkipConditions = 6;
constexpr int kNoLimit = std::numeric_limits<int>::max();

// The whole-number members, with the range of its valid values.
struct NumberMember {
    const char* name;
    int firstRunValue;
    int lowest;
    int highest;
};

// firstRunGameData and repairGameData both loop over this table, so a new row is created and
// repaired without further code. A musicMute of 3 lies outside 0 to 2 and falls back to 0.
constexpr std::array kNumberMembers{
    NumberMember{"skipCount", 3, 0, kNoLimit},
    NumberMember{"highScore", 0, 0, kNoLimit},
    NumberMember{"gamePlayed", 1, 0, kNoLimit},
    NumberMember{"fbCount", 0, 0, kNoLimit},
    NumberMember{"tableCreate", 1, 0, 1},
    NumberMember{"musicMute", 0, 0, 2},
    NumberMember{"soundMute", 0, 0, 1},
    NumberMember{"showAdCount", 0, 0, kNoLimit},
};

constexpr const char* kSkipCond = "skipCond";

json firstRunSkipConditions() { return json(std::vector<int>(kSkipConditions, 0)); }

bool isValidSkipConditions(const json& value) {
    if (!value.is_array() || value.size() != kSkipConditions) return false;
    for (const json& entry : value) {
        // Any whole number in the range of int will do, and an entry of 2.0 is left as it stands.
        if (!wholeNumber(entry)) return false;
    }
    return true;
}

bool isValidNumber(const json& value, const NumberMember& member) {
    const auto number = wholeNumber(value);
    return number && *number >= member.lowest && *number <= member.highest;
}

}  // namespace

std::optional<int> wholeNumber(const json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<json::number_unsigned_t>();
            // Compared while still unsigned: a cast to int first could turn a huge value into one
            // that looks valid.
            if (number > static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(number);
        }
        const auto number = value.get<json::number_integer_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        // Another tool may write 2 as 2.0; a fraction is not a whole number.
        // The range comes first: converting a double beyond it (1e30, inf, nan) is undefined.
        const double number = value.get<double>();
        // Written as a negated "in range" test because every comparison with nan is false, so nan
        // is turned away too.
        if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        if (number != std::trunc(number)) return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;
}

int countedOnce(int counter) {
    return counter < std::numeric_limits<int>::max() ? counter + 1 : counter;
}

int gameDataInt(const json& record, const char* member, int fallback) {
    if (!record.is_object()) return fallback;
    const auto found = record.find(member);
    if (found == record.end()) return fallback;
    return wholeNumber(*found).value_or(fallback);
}

json firstRunGameData() {
    json record = json::object();
    record[kSkipCond] = firstRunSkipConditions();
    for (const NumberMember& member : kNumberMembers) record[member.name] = member.firstRunValue;
    return record;
}

RepairedRecord repairGameData(const json& loaded) {
    RepairedRecord result{loaded.is_object() ? loaded : json::object(), !loaded.is_object()};
    json& record = result.record;

    const auto replace = [&](const char* name, json firstRunValue) {
        // Filling in a missing member does not set `changed`; only replacing a value that was
        // there does.
        if (record.contains(name)) result.changed = true;
        record[name] = std::move(firstRunValue);
    };
    // contains comes first, as operator[] would insert a null for a missing member.
    if (!record.contains(kSkipCond) || !isValidSkipConditions(record[kSkipCond]))
        replace(kSkipCond, firstRunSkipConditions());
    for (const NumberMember& member : kNumberMembers) {
        const auto found = record.find(member.name);
        if (found == record.end() || !isValidNumber(*found, member)) replace(member.name, member.firstRunValue);
        else *found = *wholeNumber(*found);  // 2.0 is stored as 2
    }
    return result;
}

}  // namespace game
