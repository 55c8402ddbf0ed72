#pragma once
// The player's own pack, "My levels", in DATA-DIR/levels/my-levels.json: read for the
// level editor (a fresh pack of one level when the file is missing) and written back
// atomically. A damaged file is never written over: it is reported and kept.
#include <filesystem>
#include <optional>
#include <string>

#include "game/levels/level_pack.h"

namespace game {

inline constexpr const char* kMyLevelsId = "my-levels";
inline constexpr const char* kMyLevelsName = "My levels";

std::filesystem::path myLevelsFile(const std::filesystem::path& dataDir);

struct MyLevelsRead {
    LevelPack pack;             // a fresh pack when the file is missing or damaged
    std::optional<std::string> fault;  // the file's first fault when it is damaged
};

MyLevelsRead readMyLevels(const std::filesystem::path& dataDir);
// Writes the pack (its levels numbered in order) atomically; false when it cannot.
bool writeMyLevels(const std::filesystem::path& dataDir, const LevelPack& pack);
// The pack with its levels numbered by their places, as a reader of its file numbers them.
LevelPack numberedInOrder(LevelPack pack);
// The same into any `file`.
bool writeNumberedPack(const std::filesystem::path& file, const LevelPack& pack);

}  // namespace game
