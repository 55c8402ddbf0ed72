#include "game/storage/save_ledger.h"

#include "engine/base/diagnostics.h"

namespace game {

void SaveLedger::reportUnsaved(const std::string& fileName, const std::string& reason) {
    if (!firstFailureOf(fileName)) return;
    engine::Diagnostic() << "cannot save " << fileName << " (" << reason << "); the game goes on without it";
}

}  // namespace game
