/*
 * Loads and saves the player's own pack for the editor. Reading gives a pack with at least a first
 * level when the file is absent or unreadable, and sets the fault only in the second case, so
 * callers must check it before saving. Writing renumbers a copy of the levels and replaces the
 * file atomically.
 */
#include "game/menus/my_levels_file.h"

#include <system_error>

#include "engine/platform/storage.h"
#include "game/levels/level_edits.h"
#include "game/levels/level_faults.h"
#include "game/levels/pack_file.h"
#include "game/levels/pack_shelf.h"

namespace game {

std::filesystem::path myLevelsFile(const std::filesystem::path& dataDir) {
    return playerPackFolder(dataDir) / (std::string(kMyLevelsId) + ".json");
}

MyLevelsRead readMyLevels(const std::filesystem::path& dataDir) {
    MyLevelsRead read;
    read.pack.id = kMyLevelsId;
    read.pack.name = kMyLevelsName;
    const std::filesystem::path file = myLevelsFile(dataDir);
    std::error_code error;
    // symlink_status doesn't follow links, so a dangling link counts as present and is reported as
    // a fault instead of being taken for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        read.pack.levels.push_back(newEditedLevel(1));
        return read;
    }
    PackRead pack = readPackFile(file);
    if (!pack.pack) {
        read.fault = pack.faults.empty() ? std::string("cannot be read") : describeFault(file.filename().string(), pack.faults.front());
        read.pack.levels.push_back(newEditedLevel(1));
        return read;
    }
    read.pack = std::move(*pack.pack);
    return read;
}

LevelPack numberedInOrder(LevelPack pack) {
    int place = 0;
    // Levels numbered 3, 7, 7 leave as 1, 2, 3; the caller's pack is untouched because this one is
    // a copy.
    for (PackLevel& level : pack.levels) level.row.number = ++place;
    return pack;
}

bool writeNumberedPack(const std::filesystem::path& file, const LevelPack& pack) {
    return engine::Storage::writeFileAtomic(file, writePackText(numberedInOrder(pack)));
}

bool writeMyLevels(const std::filesystem::path& dataDir, const LevelPack& pack) {
    std::error_code error;
    // The error is not examined here: without the folder the write below fails and returns false.
    std::filesystem::create_directories(playerPackFolder(dataDir), error);
    return writeNumberedPack(myLevelsFile(dataDir), pack);
}

}  // namespace game
