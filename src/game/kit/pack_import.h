#pragma once
// Bringing a pack file in (the command line's --import, a file dropped on the window): the
// pack checked, whether a pack of its id is there already, and the copy written
// atomically into DATA-DIR/levels/ID.json as its author wrote it.
#include <filesystem>
#include <optional>
#include <string>

#include "game/levels/level_pack.h"

namespace game {

struct ImportCheck {
    std::optional<LevelPack> pack;  // unset: malformed, `faults` says why
    std::vector<std::string> faults;  // each "FILE: level N: "field" what"
    std::optional<std::filesystem::path> taken;  // a pack of the same id is there (empty path: built in)
    bool takenInPlayerFolder = false;  // that pack is the player's own, which an import may replace
};

ImportCheck checkImport(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                        const std::filesystem::path& assetDir);
// Writes the file's bytes as DATA-DIR/levels/ID.json; the target, or nullopt when it failed.
std::optional<std::filesystem::path> writeImport(const std::filesystem::path& file, const LevelPack& pack,
                                                 const std::filesystem::path& dataDir);

}  // namespace game
