#include "game/app/pack_levels.h"

#include <set>

#include "engine/base/diagnostics.h"
#include "engine/platform/storage.h"
#include "game/levels/built_in_levels.h"

namespace game {

std::vector<std::filesystem::path> packFolders(const std::filesystem::path& dataDir,
                                               const std::filesystem::path& assetDir) {
    return {playerPackFolder(dataDir), levelsDirectoryBeside(assetDir)};
}

std::vector<ShelvedPack> readShelfOf(GameContext& ctx, const std::filesystem::path& assetDir) {
    std::vector<ShelvedPack> shelf =
        readPackShelf(builtInPack(), packFolders(ctx.engine.storage().documentsDir(), assetDir));
    static std::set<std::string> told;  // each failed file once a run
    for (const ShelvedPack& entry : shelf) {
        if (!entry.fault.empty() && told.insert(entry.file.string() + "\n" + entry.fault).second) {
            engine::Diagnostic() << "level pack skipped: " << entry.fault;
        }
    }
    return shelf;
}

std::optional<std::string> choosePackLevel(GameContext& ctx, const std::filesystem::path& assetDir, const std::string& idAndPlace) {
    const auto colon = idAndPlace.rfind(':');
    const std::string id = idAndPlace.substr(0, colon);
    const int place = std::stoi(idAndPlace.substr(colon + 1));
    for (const ShelvedPack& entry : readShelfOf(ctx, assetDir)) {
        if (!entry.pack || entry.pack->id != id) continue;
        if (static_cast<std::size_t>(place) > entry.pack->levels.size()) {
            return "the level pack \"" + id + "\" has no level " + std::to_string(place) + " (it has " +
                   std::to_string(entry.pack->levels.size()) + ")";
        }
        ctx.packPlay = PackPlay{entry.pack, place};
        return std::nullopt;
    }
    return "no level pack has the id \"" + id + "\"";
}

}  // namespace game
