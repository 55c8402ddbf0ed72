/*
 * checkImport reads a pack file and looks for its id among the packs already there, writing
 * nothing; writeImport copies the file into the player's folder. The copy step does not ask
 * whether the id is taken, so a caller settles that from the check's result first.
 */
#include "game/kit/pack_import.h"

#include "engine/base/bounded_read.h"
#include "engine/platform/storage.h"
#include "game/kit/pack_shelf_access.h"
#include "game/levels/built_in_levels.h"
#include "game/levels/pack_file.h"

namespace game {

ImportCheck checkImport(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                        const std::filesystem::path& assetDir) {
    ImportCheck check;
    PackRead read = readPackFile(file);
    for (const LevelFault& fault : read.faults) check.faults.push_back(describeFault(file.string(), fault));
    // Without a pack there is no id to look up, so `taken` stays unset and the faults gathered
    // above are the whole answer.
    if (!read.pack) return check;
    check.pack = std::move(read.pack);
    const std::filesystem::path playerFolder = playerPackFolder(dataDir);
    for (const ShelvedPack& entry : readPackShelf(builtInPack(), packFolders(dataDir, assetDir))) {
        if (entry.pack && entry.pack->id == check.pack->id) {
            check.taken = entry.file;
            // A built-in pack has an empty path and so never counts as the player's own.
            check.takenInPlayerFolder = !entry.file.empty() && entry.file.parent_path() == playerFolder;
            break;
        }
    }
    return check;
}

std::optional<std::filesystem::path> writeImport(const std::filesystem::path& file, const LevelPack& pack,
                                                 const std::filesystem::path& dataDir) {
    // The bytes are read again from the file, not rebuilt from `pack`, which gives only the
    // target's name.
    const engine::BoundedRead text = engine::readBoundedFile(file, kPackFileLimit);
    const std::filesystem::path target = playerPackFolder(dataDir) / (pack.id + ".json");
    std::error_code ec;
    // The error code keeps this from throwing; if the folder is missing afterwards, the write
    // below fails and gives nullopt.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (!text.text || !engine::Storage::writeFileAtomic(target, *text.text)) return std::nullopt;
    return target;
}

}  // namespace game
