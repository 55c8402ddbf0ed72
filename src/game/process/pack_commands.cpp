#include "game/process/pack_commands.h"

#include <iostream>

#include "engine/base/bounded_read.h"
#include "engine/base/diagnostics.h"
#include "engine/platform/assets.h"
#include "engine/platform/storage.h"
#include "game/kit/pack_shelf_access.h"
#include "game/app_name.h"
#include "game/levels/built_in_levels.h"
#include "game/levels/pack_file.h"
#include "game/replay/proof_check.h"

namespace game {
namespace {

constexpr int kMalformedExit = 2;
constexpr int kNotProvenExit = 4;

// The pack, or nullopt after saying each of its faults.
std::optional<LevelPack> readOrSay(const std::filesystem::path& file) {
    PackRead read = readPackFile(file);
    for (const LevelFault& fault : read.faults) engine::Diagnostic() << describeFault(file.string(), fault);
    return read.pack;
}

std::filesystem::path dataDirOf(const CommandLine& cl) {
    return cl.dataDir ? *cl.dataDir : engine::Storage::defaultDocumentsDir(kAppName);
}

}  // namespace

int runCheckLevel(const CommandLine& cl) {
    const std::filesystem::path& file = *cl.checkLevel;
    std::optional<LevelPack> pack = readOrSay(file);
    if (!pack) return kMalformedExit;
    loadBuiltInLevels(levelsDirectoryBeside(engine::Assets::defaultDirectory(kAppName)));
    int code = 0;
    int proven = 0;
    for (std::size_t i = 0; i < pack->levels.size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        const std::string where = file.string() + ": level " + std::to_string(place) + ": ";
        if (!pack->levels[i].proof) {
            engine::Diagnostic() << where << "has no proof";
            code = std::max(code, kNotProvenExit);
            continue;
        }
        const ProofCheck check = checkProof(*pack, place);
        if (check.outcome == ProofOutcome::won) {
            ++proven;
        } else if (check.outcome == ProofOutcome::malformed) {
            engine::Diagnostic() << where << "\"proof.inputs\" " << check.why;
            code = kMalformedExit;
        } else {
            engine::Diagnostic() << where << "the proof does not win: " << check.why;
            if (code != kMalformedExit) code = kNotProvenExit;
        }
    }
    std::cout << file.string() << ": " << pack->levels.size() << " levels, " << proven << " proven\n";
    return code;
}

int runImport(const CommandLine& cl) {
    const std::filesystem::path& file = *cl.importPack;
    std::optional<LevelPack> pack = readOrSay(file);
    if (!pack) return kMalformedExit;
    const std::filesystem::path assetDir = engine::Assets::defaultDirectory(kAppName);
    loadBuiltInLevels(levelsDirectoryBeside(assetDir));
    const std::filesystem::path dataDir = dataDirOf(cl);
    for (const ShelvedPack& entry : readPackShelf(builtInPack(), packFolders(dataDir, assetDir))) {
        if (entry.pack && entry.pack->id == pack->id) {
            engine::Diagnostic() << "a level pack of the id \"" << pack->id << "\" is installed already"
                                 << (entry.file.empty() ? std::string(" (the built-in one)") : " (" + entry.file.string() + ")")
                                 << "; " << file.string() << " was not imported";
            return 1;
        }
    }
    // The file as its author wrote it, read again within the same bounds.
    const engine::BoundedRead text = engine::readBoundedFile(file, kPackFileLimit);
    const std::filesystem::path target = playerPackFolder(dataDir) / (pack->id + ".json");
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (!text.text || !engine::Storage::writeFileAtomic(target, *text.text)) {
        engine::Diagnostic() << "cannot write the level pack to " << target.string();
        return 1;
    }
    std::cout << "imported \"" << pack->name << "\" (" << pack->levels.size() << " levels) into " << target.string() << '\n';
    return 0;
}

}  // namespace game
