#pragma once
// The level packs of this run: the built-in one, then those in DATA-DIR/levels and in the
// installed levels folder beside the assets. A pack that fails is said once a run on stderr.
#include <filesystem>
#include <vector>

#include "game/kit/game_context.h"
#include "game/levels/pack_shelf.h"

namespace game {

// The folders packs are read from: the player's DATA-DIR/levels, then the installed one.
std::vector<std::filesystem::path> packFolders(const std::filesystem::path& dataDir,
                                               const std::filesystem::path& assetDir);
std::vector<ShelvedPack> packShelf(GameContext& ctx);

}  // namespace game
