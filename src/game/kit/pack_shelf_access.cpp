/*
 * Joins the built-in pack and the packs of both level folders into one shelf through
 * readPackShelf, then reports the entries that carry a fault.
 */
#include "game/kit/pack_shelf_access.h"

#include "engine/base/diagnostics.h"
#include "engine/platform/storage.h"
#include "game/levels/built_in_levels.h"

namespace game {

std::vector<std::filesystem::path> packFolders(const std::filesystem::path& dataDir,
                                               const std::filesystem::path& assetDir) {
    return {playerPackFolder(dataDir), levelsDirectoryBeside(assetDir)};
}

std::vector<ShelvedPack> packShelf(GameContext& ctx) {
    std::vector<ShelvedPack> shelf = readPackShelf(
        builtInPack(), packFolders(ctx.engine.storage().documentsDir(), ctx.engine.assets().directory()));
    for (const ShelvedPack& entry : shelf) {
        // The told pairs live in the context and so outlast this shelf: an unchanged fault stays
        // quiet next time, while another fault in that file is reported.
        if (!entry.fault.empty() && ctx.toldPackFaults.insert(entry.file.string() + "\n" + entry.fault).second) {
            engine::Diagnostic() << "level pack skipped: " << entry.fault;
        }
    }
    return shelf;
}

}  // namespace game
