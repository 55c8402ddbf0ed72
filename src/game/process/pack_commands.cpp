/*
 * Carries out the two level-pack commands and returns their exit codes. Each reads the pack, says
 * its faults as diagnostics and gives up if no pack came out; checking then replays the proofs
 * level by level, while importing looks for a pack of the same id before it writes. Results go to
 * standard output, faults do not.
 */
#include "game/process/pack_commands.h"

#include <iostream>

#include "engine/base/diagnostics.h"
#include "engine/platform/assets.h"
#include "engine/platform/storage.h"
#include "game/kit/pack_import.h"
#include "game/levels/pack_shelf.h"
#include "game/app_name.h"
#include "game/levels/built_in_levels.h"
#include "game/levels/pack_file.h"
#include "game/replay/proof_check.h"

namespace game {
namespace {

constexpr int kMalformedExit = 2;
// The same number as kDivergedExit; the command that was run tells which of the two is meant.
constexpr int kNotProvenExit = 4;

// The pack, or nullopt after saying each of its faults.
std::optional<LevelPack> readOrSay(const std::filesystem::path& file) {
    PackRead read = readPackFile(file);
    for (const LevelFault& fault : read.faults) engine::Diagnostic() << describeFault(file.string(), fault);
    // Whether there is a pack is decided by the reader's result alone, not by the list of faults
    // being empty.
    return read.pack;
}

// The same choice as lockDataDirectory makes, so an import and a later run with the same
// --data-dir work on the same directory.
std::filesystem::path dataDirOf(const CommandLine& cl) {
    return cl.dataDir ? *cl.dataDir : engine::Storage::defaultDocumentsDir(kAppName);
}

}  // namespace

int runCheckLevel(const CommandLine& cl) {
    // Read without a test: runApplication comes here only when the option is set.
    const std::filesystem::path& file = *cl.checkLevel;
    std::optional<LevelPack> pack = readOrSay(file);
    if (!pack) return kMalformedExit;
    loadBuiltInLevels(levelsDirectoryBeside(engine::Assets::defaultDirectory(kAppName)));
    int code = 0;
    int proven = 0;
    for (std::size_t i = 0; i < pack->levels.size(); ++i) {
        // Levels are counted from 1 both in the messages and for checkProof, so index 0 is level
        // 1.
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
    // Printed even when proofs failed: a pack of three levels, one of them without a proof, ends
    // in "3 levels, 2 proven".
    std::cout << file.string() << ": " << pack->levels.size() << (pack->levels.size() == 1 ? " level, " : " levels, ")
              << proven << " proven\n";
    return code;
}

int runImport(const CommandLine& cl) {
    const std::filesystem::path& file = *cl.importPack;
    const std::filesystem::path assetDir = engine::Assets::defaultDirectory(kAppName);
    loadBuiltInLevels(levelsDirectoryBeside(assetDir));
    const std::filesystem::path dataDir = dataDirOf(cl);
    const ImportCheck check = checkImport(file, dataDir, assetDir);
    for (const std::string& fault : check.faults) engine::Diagnostic() << fault;
    if (!check.pack) return kMalformedExit;
    // `taken` is set when the id is in use: an empty path stands for the built-in pack, any other
    // is the installed one. The command returns here, before writeImport is reached.
    if (check.taken) {
        engine::Diagnostic() << "a level pack of the id \"" << check.pack->id << "\" is installed already"
                             << (check.taken->empty() ? std::string(" (the built-in one)") : " (" + check.taken->string() + ")")
                             << "; " << file.string() << " was not imported";
        return 1;
    }
    // Empty when the copy could not be written; otherwise the path it was written to, which the
    // last message shows.
    const auto target = writeImport(file, *check.pack, dataDir);
    if (!target) {
        engine::Diagnostic() << "cannot write the level pack into " << playerPackFolder(dataDir).string();
        return 1;
    }
    std::cout << "imported \"" << check.pack->name << "\" (" << check.pack->levels.size() << " levels) into "
              << target->string() << '\n';
    return 0;
}

}  // namespace game
