#pragma once
// A level pack's file, both ways: reading checks the whole pack (every fault is kept, with
// its level and field), writing gives the text that reading takes back.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/levels/level_faults.h"
#include "game/levels/level_pack.h"

namespace game {

// The largest pack file read.
inline constexpr std::size_t kPackFileLimit = 4 * 1024 * 1024;

struct PackRead {
    std::optional<LevelPack> pack;  // set only when there is no fault
    LevelFaults faults;
};

PackRead parsePackText(std::string_view text);
// Reads a regular file of at most kPackFileLimit bytes; a symlink, a FIFO, a directory or
// a device in its place is a fault of the file as a whole.
PackRead readPackFile(const std::filesystem::path& path);
std::string writePackText(const LevelPack& pack);

// A pack id: 1 to 40 letters, digits, '-' and '_'.
bool isPackId(std::string_view id);

}  // namespace game
