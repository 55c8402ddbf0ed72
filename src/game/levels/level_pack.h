#pragma once
// A level pack: one JSON file holding a format version, an id, a name, an author and up to
// 100 levels, each with its proof when its author has won it (docs/levels.md). The game's
// own fifteen levels are the built-in pack, read the same way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/level_row.h"

namespace game {

inline constexpr int kLevelFormatVersion = 1;
inline constexpr std::size_t kMostLevelsInPack = 100;

// A won try of the level: the seed it started from and the inputs from the level's start,
// as script lines the way the recorder writes them.
struct LevelProof {
    std::uint64_t seed = 0;
    std::string inputs;
};

struct PackLevel {
    LevelRow row;
    std::optional<LevelProof> proof;
};

struct LevelPack {
    int format = kLevelFormatVersion;
    std::string id;      // letters, digits, '-' and '_': names its records and its file
    std::string name;
    std::string author;
    std::vector<PackLevel> levels;
};

}  // namespace game
