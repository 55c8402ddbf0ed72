/*
 * Writes one diagnostic line for a save that cannot be written or read; both kinds pass through
 * firstFailureOf, so a file already told of for either reason stays quiet.
 */
#include "game/storage/save_ledger.h"

#include "engine/base/diagnostics.h"

namespace game {

void SaveLedger::reportUnsaved(const std::string& fileName, const std::string& reason) {
    if (!firstFailureOf(fileName)) return;
    engine::Diagnostic() << "cannot save " << fileName << " (" << reason << "); the game goes on without it";
}

void SaveLedger::reportUnreadable(const std::string& fileName) {
    if (!firstFailureOf(fileName)) return;
    engine::Diagnostic() << "cannot read " << fileName
                         << "; the game goes on with its defaults and leaves the file as it is";
}

}  // namespace game
