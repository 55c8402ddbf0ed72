/*
 * Keeps one built-in pack for the whole program, together with a table of its level rows. Loading
 * checks the pack's faults, id and level count before storing it, and the accessors load from the
 * default folder if nothing is loaded yet. Pointers and references handed out stay good until a
 * load from another folder replaces the pack.
 */
#include "game/levels/built_in_levels.h"

#include <memory>

#include "game/app_name.h"
#include "game/level_count.h"
#include "game/levels/pack_file.h"

namespace game {
namespace {

struct BuiltIn {
    std::filesystem::path file;
    LevelPack pack;
    std::vector<LevelRow> rows;
};

std::unique_ptr<BuiltIn>& loaded() {
    static std::unique_ptr<BuiltIn> builtIn;
    return builtIn;
}

const BuiltIn& current() {
    if (!loaded()) loadBuiltInLevels(levelsDirectoryBeside(engine::Assets::defaultDirectory(kAppName)));
    return *loaded();
}

}  // namespace

std::filesystem::path levelsDirectoryBeside(const std::filesystem::path& assetDir) {
    return assetDir.parent_path() / "levels";
}

void loadBuiltInLevels(const std::filesystem::path& levelsDir) {
    const std::filesystem::path file = levelsDir / kBuiltInPackFile;
    // Scenes hold rows of the table: the same file is read once for the whole run.
    if (loaded() && loaded()->file == file) return;
    PackRead read = readPackFile(file);
    if (!read.faults.empty()) {
        throw LevelFileError(describeFault("the built-in level file " + file.string(), read.faults.front()));
    }
    if (read.pack->id != kBuiltInPackId || read.pack->levels.size() != static_cast<std::size_t>(kLevelCount)) {
        throw LevelFileError("the built-in level file " + file.string() + " must be the pack \"" + kBuiltInPackId +
                             "\" of " + std::to_string(kLevelCount) + " levels");
    }
    // Filled completely before it replaces the old one, so a load that throws leaves the earlier
    // pack in use.
    auto builtIn = std::make_unique<BuiltIn>();
    builtIn->file = file;
    builtIn->pack = std::move(*read.pack);
    for (const PackLevel& level : builtIn->pack.levels) builtIn->rows.push_back(level.row);
    loaded() = std::move(builtIn);
}

const LevelPack& builtInPack() { return current().pack; }

const std::vector<LevelRow>& levelTable() { return current().rows; }

const LevelRow* findLevel(int number) {
    if (number < 1 || number > kLevelCount) return nullptr;
    // The load check on the level count keeps this index in range: number 15 reads row 14.
    return &levelTable()[static_cast<std::size_t>(number - 1)];
}

}  // namespace game
