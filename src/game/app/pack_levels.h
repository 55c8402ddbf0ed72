#pragma once
// Where the game finds level packs, and the pack level a run is asked to start with.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/kit/game_context.h"
#include "game/levels/pack_shelf.h"

namespace game {

// The folders packs are read from: the player's DATA-DIR/levels, then the installed
// levels folder beside the assets.
std::vector<std::filesystem::path> packFolders(const std::filesystem::path& dataDir,
                                               const std::filesystem::path& assetDir);
// The shelf of this run's data directory and assets, every failed pack said once on stderr.
std::vector<ShelvedPack> readShelfOf(GameContext& ctx, const std::filesystem::path& assetDir);

// Chooses level N of the pack with id ID ("ID:N") for kPackLevelScene; when no sound pack
// has that id or it has no level N, says why and chooses nothing.
std::optional<std::string> choosePackLevel(GameContext& ctx, const std::filesystem::path& assetDir, const std::string& idAndPlace);

}  // namespace game
