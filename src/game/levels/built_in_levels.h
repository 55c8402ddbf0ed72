#pragma once
// The game's own fifteen levels, read from the built-in pack file (levels/brimble.json
// beside the assets: share/brimble/levels installed, the build tree's levels/ otherwise).
#include <filesystem>
#include <vector>

#include "engine/platform/assets.h"
#include "game/levels/level_pack.h"
#include "game/levels/level_row.h"

namespace game {

inline constexpr const char* kBuiltInPackId = "brimble";
inline constexpr const char* kBuiltInPackFile = "brimble.json";

// A built-in level file that is missing or broken: the game cannot start (exit 3, as for
// a missing asset), and the message is one line naming the file and its first fault.
class LevelFileError : public engine::AssetError {
public:
    using engine::AssetError::AssetError;
};

// The installed levels folder for an asset directory: its sibling "levels".
std::filesystem::path levelsDirectoryBeside(const std::filesystem::path& assetDir);

// Reads the built-in pack from `levelsDir` (once: again only from another folder, which
// replaces the one read before); throws
// LevelFileError when it is missing, broken, or does not hold the game's fifteen levels.
void loadBuiltInLevels(const std::filesystem::path& levelsDir);

// The built-in pack, read from beside the default asset directory on first use when
// loadBuiltInLevels has not run.
const LevelPack& builtInPack();
// Every built-in level, in order (index 0 is level 1).
const std::vector<LevelRow>& levelTable();
// The row of built-in level `number` (1..15); nullptr for any other number.
const LevelRow* findLevel(int number);

}  // namespace game
