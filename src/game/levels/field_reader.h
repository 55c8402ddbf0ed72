#pragma once
// Reads the members of one JSON object of a level file, each checked for its type and
// range, and notes a fault for each member that is wrong or missing, and for each member
// the object should not have. A getter without a fallback makes its member required.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/levels/level_faults.h"

namespace game {

class FieldReader {
public:
    // `prefix` goes before each member's name in a fault ("gate." for the gate's members).
    FieldReader(const nlohmann::json& object, int level, std::string prefix, LevelFaults& faults);

    std::optional<double> number(const std::string& name, double lowest, double highest,
                                 std::optional<double> fallback = std::nullopt);
    std::optional<long long> whole(const std::string& name, long long lowest, long long highest,
                                   std::optional<long long> fallback = std::nullopt);
    std::optional<bool> flag(const std::string& name, std::optional<bool> fallback = std::nullopt);
    // Text of 1 to `longest` bytes (0 allowed when `mayBeEmpty`), no control characters.
    std::optional<std::string> text(const std::string& name, std::size_t longest,
                                    std::optional<std::string> fallback = std::nullopt, bool mayBeEmpty = false);
    // One of `words`, as a string.
    std::optional<std::string> word(const std::string& name, const std::vector<std::string>& words,
                                    std::optional<std::string> fallback = std::nullopt);
    // The member itself, when present (it counts as known); nullptr otherwise.
    const nlohmann::json* member(const std::string& name);

    // A fault about the member `name`.
    void fault(const std::string& name, std::string what);
    // Notes every member no getter asked for.
    void finish();

private:
    const nlohmann::json& object_;
    int level_;
    std::string prefix_;
    LevelFaults& faults_;
    std::set<std::string> known_;

    const nlohmann::json* present(const std::string& name);
    void missing(const std::string& name);
};

// "260, 210, 140, 70" or "\"none\", \"bomb\"".
std::string listOf(const std::vector<std::string>& words);

}  // namespace game
