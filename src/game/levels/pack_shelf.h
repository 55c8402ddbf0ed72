#pragma once
// The packs the game offers: the built-in one first, then every pack file (*.json) in the
// player's DATA-DIR/levels/ and in the installed levels folder, by file name. A file that
// fails its checks, or holds the id of a pack already on the shelf, stays on the shelf with
// its first fault and is not played.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/level_faults.h"
#include "game/levels/level_pack.h"

namespace game {

struct ShelvedPack {
    std::filesystem::path file;             // empty for the built-in pack
    std::shared_ptr<const LevelPack> pack;  // null when the file failed
    std::string fault;                      // the first fault, as one line; empty when sound
    bool builtIn = false;
};

// The most pack files read from one folder.
inline constexpr std::size_t kMostPackFiles = 200;

// Reads the shelf: `builtIn` first, then the files of each folder (a folder that is
// missing adds nothing). Each failed file's fault is in its entry.
std::vector<ShelvedPack> readPackShelf(const LevelPack& builtIn, const std::vector<std::filesystem::path>& folders);

// The player's own pack folder in a data directory: DATA-DIR/levels.
std::filesystem::path playerPackFolder(const std::filesystem::path& dataDir);

}  // namespace game
